// Modal dialogs: a message with some of the buttons Yes, No, Okay and Cancel,
// or a message with a string or integer prompt. Each call builds the dialog's
// frame tree in a focus layer of its own, runs whole System frames until a
// button is clicked (or the window is gone), removes the dialog and returns.
#pragma once

#include <string>
#include <vector>

#include "Keys.h"
#include "List.h"

class ButtonWidget;
class DialogView;
class VundFrame;

class DialogWidget {
 public:
  enum Result { Yes = 0, No = 1, Okay = 2, Cancel = 3 };

  // The view is normally gDialogView. When the window closes under a dialog
  // (or is already closed), the dialog ends as Cancel where it has one, else
  // No, else Okay; the prompts then still write their value.
  static Result TextOkay(const std::string& title, const std::string& message,
                         const DialogView* view);
  static Result TextOkayCancel(const std::string& title, const std::string& message,
                               const DialogView* view);
  static Result TextYesNo(const std::string& title, const std::string& message,
                          const DialogView* view);
  static Result TextYesNoCancel(const std::string& title, const std::string& message,
                                const DialogView* view);
  static std::string StringPromptOkay(const std::string& title, const std::string& message,
                                      const std::string& label, const std::string& text,
                                      int max_length, const DialogView* view);
  // The string is written whichever button ends the dialog.
  static Result StringPromptOkayCancel(const std::string& title, const std::string& message,
                                       const std::string& label, const std::string& text,
                                       int max_length, std::string* result, const DialogView* view);
  static int IntegerPromptOkay(const std::string& title, const std::string& message,
                               const std::string& label, int value, int min_value, int max_value,
                               const DialogView* view);
  static Result IntegerPromptOkayCancel(const std::string& title, const std::string& message,
                                        const std::string& label, int value, int min_value,
                                        int max_value, int* result, const DialogView* view);

  // Hot keys of every button made from now on, filled on the first dialog
  // (y, n, Gui confirm, Gui cancel); code may add more after that.
  static List<VundKey>& GetYesKeys() { return yes_keys_; }
  static List<VundKey>& GetNoKeys() { return no_keys_; }
  static List<VundKey>& GetOkayKeys() { return okay_keys_; }
  static List<VundKey>& GetCancelKeys() { return cancel_keys_; }
  static void Init();

 private:
  // The dialog's top frame, not yet in a window; the buttons in the order
  // Yes, No, Okay, Cancel with their results beside them. The prompt frame
  // may be null (no prompt row).
  static VundFrame* Create(const std::string& title, const std::string& message,
                           const std::string& label, VundFrame* prompt, bool yes, bool no,
                           bool okay, bool cancel, const DialogView* view,
                           std::vector<ButtonWidget*>* buttons, std::vector<Result>* results);
  // Runs System frames until a button reports a click; the first clicked
  // button in order wins. Returns at once with the closed-window result when
  // the window is not open (any more).
  static Result Execute(const std::vector<ButtonWidget*>& buttons,
                        const std::vector<Result>& results);

  static Result DoText(const std::string& title, const std::string& message, bool yes, bool no,
                       bool okay, bool cancel, const DialogView* view);
  static Result DoStringPrompt(const std::string& title, const std::string& message,
                               const std::string& label, const std::string& text, int max_length,
                               std::string* result, bool okay, bool cancel, const DialogView* view);
  static Result DoIntegerPrompt(const std::string& title, const std::string& message,
                                const std::string& label, int value, int min_value, int max_value,
                                int* result, bool okay, bool cancel, const DialogView* view);

  static bool is_initialized_;
  static List<VundKey> yes_keys_;
  static List<VundKey> no_keys_;
  static List<VundKey> okay_keys_;
  static List<VundKey> cancel_keys_;
};
