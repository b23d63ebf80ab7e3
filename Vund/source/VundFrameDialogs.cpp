/*
 * Builds and runs modal dialogs. Each public call picks its buttons and goes through DoText,
 * DoStringPrompt or DoIntegerPrompt. Each of these pushes a focus layer, builds the frame tree
 * with Create, and adds it to the window with Show. It then blocks in Execute, and Close removes
 * the frame and pops the focus layer. Create fills the buttons and results vectors in parallel and
 * in Yes, No, Okay, Cancel order, and Execute maps a clicked index back to a Result. The static
 * hot-key lists are shared by every dialog, and Init fills them once.
 */
#include "VundFrameDialogs.h"

#include "Base.h"
#include "System.h"
#include "VundFrameButtons.h"
#include "VundFrameDecorators.h"
#include "VundFramePrompts.h"
#include "VundFrameScrolling.h"
#include "VundFrameSimple.h"
#include "VundFrameTables.h"
#include "VundFrameText.h"
#include "VundFrameViews.h"
#include "VundWindow.h"

// Init fills the key lists at most once, so keys that code adds later are never duplicated or
// dropped by a second Init.
bool DialogWidget::is_initialized_ = false;
List<VundKey> DialogWidget::yes_keys_;
List<VundKey> DialogWidget::no_keys_;
List<VundKey> DialogWidget::okay_keys_;
List<VundKey> DialogWidget::cancel_keys_;

namespace {

// Opens a modal focus layer and puts the dialog in the window, which owns it
// from here.
ListId Show(VundFrame* dialog, const DialogView* view) {
  // The window gets 0.5 for both horizontal arguments and the view's vertical justify for both
  // vertical ones.
  float v = view->GetVertJustify();
  return window()->AddFrame(dialog, 0.5f, v, 0.5f, v, 0);
}

// Every Do* call pushes focus before Show, so this pop always pairs with that push.
void Close(ListId id) {
  window()->RemoveFrame(id);
  window()->PopFocus();
}

}  // namespace

void DialogWidget::Init() {
  if (is_initialized_) return;
  yes_keys_.push_back(VundKey('y', kDeviceKeyboard));
  no_keys_.push_back(VundKey('n', kDeviceKeyboard));
  okay_keys_.push_back(kGuiKeyConfirm);
  cancel_keys_.push_back(kGuiKeyCancel);
  is_initialized_ = true;
}

VundFrame* DialogWidget::Create(const std::string& title, const std::string& message,
                                const std::string& label, VundFrame* prompt, bool yes, bool no,
                                bool okay, bool cancel, const DialogView* view,
                                std::vector<ButtonWidget*>* buttons, std::vector<Result>* results) {
  Init();
  // The output vectors are cleared so that an index into buttons always matches the same index
  // into results for this dialog only.
  buttons->clear();
  results->clear();
  // Holding the key list by reference means each button gets the list's contents at the moment it
  // is made, including keys added after Init.
  struct Kind {
    bool wanted;
    Result result;
    const char* text;
    const List<VundKey>& keys;
  };
  // This array's order fixes the order of the buttons and results, and so which button wins when
  // two report clicks in the same frame.
  const Kind kinds[] = {{yes, Yes, "Yes", yes_keys_},
                        {no, No, "No", no_keys_},
                        {okay, Okay, "Okay", okay_keys_},
                        {cancel, Cancel, "Cancel", cancel_keys_}};
  for (const Kind& kind : kinds) {
    if (!kind.wanted) continue;
    results->push_back(kind.result);
    ButtonWidget* button =
        new ButtonWidget(kind.text, view->GetButtonTextStyle(), view->GetButtonView());
    buttons->push_back(button);
    // Every key in the kind's list is attached to the button; the List is walked by ListId until
    // the id is invalid.
    for (ListId k = kind.keys.begin(); k.IsValid(); k = kind.keys.next(k))
      button->AddHotKey(kind.keys[k]);
  }

  int num_buttons = int(buttons->size());
  // The row has one cell per wanted button. Execute asserts at least one, so every caller asks for
  // one or more.
  RowFrame* button_row = new RowFrame(num_buttons, 0.5f, 0.5f);
  for (int i = 0; i < num_buttons; i++) button_row->SetCell(i, (*buttons)[i]);
  button_row->SetPadding(view->GetInnerHorzPadding());

  const float text_justify = view->GetTextHorzJustify();
  const CellSize share(CellSize::kEqualShare), rest(CellSize::kRest);
  // With a prompt there are three rows (message, prompt, buttons); without one there are two.
  ColFrame* column = new ColFrame(prompt != nullptr ? 3 : 2, 0.5f, 0.5f);
  TableFrame* table = column->GetTable();
  table->SetCell(0, 0, new FancyTextFrame(message, true, text_justify, view->GetTextStyle()), share,
                 share, text_justify, 0.5f);
  // The counter puts the button row in row 1 or row 2, depending on whether a prompt row was
  // added.
  int row = 1;
  if (prompt != nullptr) {
    RowFrame* prompt_row = new RowFrame(2, 0.5f, 0.5f);
    TableFrame* cells = prompt_row->GetTable();
    cells->SetCell(0, 0, new TextFrame(label, view->GetTextStyle()), share, share,
                   cells->GetDefaultHorzJustify(), cells->GetDefaultVertJustify());
    // The prompt cell is sized kRest, so the prompt takes what the row leaves after the label's
    // share.
    cells->SetCell(1, 0, prompt, rest, share, cells->GetDefaultHorzJustify(),
                   cells->GetDefaultVertJustify());
    table->SetCell(0, row++, prompt_row, share, share, text_justify, 0.5f);
  }
  table->SetCell(0, row, button_row, share, share, view->GetButtonsHorzJustify(), 0.5f);
  column->SetPadding(view->GetInnerVertPadding());

  float left, top, right, bottom;
  view->GetPadding(&left, &top, &right, &bottom);
  // The frames nest from the inside out: padding, scrolling, window frame, recommended size. The
  // outermost frame is what Show gives the window.
  VundFrame* padded = new ScalingPaddedFrame(column, left, top, right, bottom);
  VundFrame* scrolling = new ScrollingFrame(padded, view->GetSliderView());
  VundFrame* framed = new WindowFrame(scrolling, title, view->GetWindowView());
  return new RecSizeFrame(framed, view->GetRecWidth(), view->GetRecHeight());
}

DialogWidget::Result DialogWidget::Execute(const std::vector<ButtonWidget*>& buttons,
                                           const std::vector<Result>& results) {
  ASSERT(!buttons.empty() && buttons.size() == results.size());
  size_t clicked = 0;
  // The predicate leaves clicked at the first clicked button's index, so results[clicked] is that
  // button's result when RunFramesUntil returns true.
  auto was_clicked = [&] {
    for (clicked = 0; clicked < buttons.size(); clicked++)
      if (buttons[clicked]->WasClicked()) return true;
    return false;
  };
  if (system()->RunFramesUntil(was_clicked)) return results[clicked];
  // Once the window is gone (closed by the player, or the program quitting)
  // no button can be clicked again: end as closing the window means.
  for (Result closed : {Cancel, No, Okay})
    for (Result r : results)
      if (r == closed) return r;
  // This is reached only when the results hold no Cancel, No or Okay, as in a Yes-only dialog,
  // which then ends as Yes.
  return results.back();
}

DialogWidget::Result DialogWidget::DoText(const std::string& title, const std::string& message,
                                          bool yes, bool no, bool okay, bool cancel,
                                          const DialogView* view) {
  // This focus layer is popped by Close once Execute returns.
  window()->PushFocus();
  std::vector<ButtonWidget*> buttons;
  std::vector<Result> results;
  ListId id = Show(
      Create(title, message, "", nullptr, yes, no, okay, cancel, view, &buttons, &results), view);
  Result result = Execute(buttons, results);
  Close(id);
  return result;
}

DialogWidget::Result DialogWidget::DoStringPrompt(const std::string& title,
                                                  const std::string& message,
                                                  const std::string& label, const std::string& text,
                                                  int max_length, std::string* result, bool okay,
                                                  bool cancel, const DialogView* view) {
  window()->PushFocus();
  StringPromptWidget* prompt = new StringPromptWidget(
      text, max_length, kOfferedSize, view->GetTextPromptView(), view->GetInputBoxView());
  std::vector<ButtonWidget*> buttons;
  std::vector<Result> results;
  // The label gets a trailing space before it goes into its cell beside the prompt.
  ListId id = Show(Create(title, message, label + " ", prompt, false, false, okay, cancel, view,
                          &buttons, &results),
                   view);
  Result ended = Execute(buttons, results);
  *result = prompt->Get();
  // The prompt's value is read before Close removes the dialog from the window that owns it.
  Close(id);
  return ended;
}

DialogWidget::Result DialogWidget::DoIntegerPrompt(const std::string& title,
                                                   const std::string& message,
                                                   const std::string& label, int value,
                                                   int min_value, int max_value, int* result,
                                                   bool okay, bool cancel, const DialogView* view) {
  window()->PushFocus();
  IntegerPromptWidget* prompt =
      new IntegerPromptWidget(value, min_value, max_value, kOfferedSize, view->GetTextPromptView(),
                              view->GetInputBoxView());
  std::vector<ButtonWidget*> buttons;
  std::vector<Result> results;
  ListId id = Show(Create(title, message, label + " ", prompt, false, false, okay, cancel, view,
                          &buttons, &results),
                   view);
  Result ended = Execute(buttons, results);
  // The prompt reads a value within its bounds, however long its run of digits.
  *result = prompt->Get();
  Close(id);
  return ended;
}

DialogWidget::Result DialogWidget::TextOkay(const std::string& title, const std::string& message,
                                            const DialogView* view) {
  return DoText(title, message, false, false, true, false, view);
}

DialogWidget::Result DialogWidget::TextOkayCancel(const std::string& title,
                                                  const std::string& message,
                                                  const DialogView* view) {
  return DoText(title, message, false, false, true, true, view);
}

DialogWidget::Result DialogWidget::TextYesNo(const std::string& title, const std::string& message,
                                             const DialogView* view) {
  return DoText(title, message, true, true, false, false, view);
}

DialogWidget::Result DialogWidget::TextYesNoCancel(const std::string& title,
                                                   const std::string& message,
                                                   const DialogView* view) {
  return DoText(title, message, true, true, false, true, view);
}

std::string DialogWidget::StringPromptOkay(const std::string& title, const std::string& message,
                                           const std::string& label, const std::string& text,
                                           int max_length, const DialogView* view) {
  std::string result;
  // The Result is dropped. The prompt's string is returned even when the window closed under the
  // dialog.
  DoStringPrompt(title, message, label, text, max_length, &result, true, false, view);
  return result;
}

DialogWidget::Result DialogWidget::StringPromptOkayCancel(
    const std::string& title, const std::string& message, const std::string& label,
    const std::string& text, int max_length, std::string* result, const DialogView* view) {
  return DoStringPrompt(title, message, label, text, max_length, result, true, true, view);
}

int DialogWidget::IntegerPromptOkay(const std::string& title, const std::string& message,
                                    const std::string& label, int value, int min_value,
                                    int max_value, const DialogView* view) {
  // The 0 is only a starting value; DoIntegerPrompt writes the prompt's value before returning.
  int result = 0;
  DoIntegerPrompt(title, message, label, value, min_value, max_value, &result, true, false, view);
  return result;
}

DialogWidget::Result DialogWidget::IntegerPromptOkayCancel(const std::string& title,
                                                           const std::string& message,
                                                           const std::string& label, int value,
                                                           int min_value, int max_value,
                                                           int* result, const DialogView* view) {
  return DoIntegerPrompt(title, message, label, value, min_value, max_value, result, true, true,
                         view);
}
