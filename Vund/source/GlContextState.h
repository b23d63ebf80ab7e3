// What one GL context has open and holds that its users must keep in step
// with, in one place: who compiles a list, whether a primitive may be open,
// the textures that lists not ours hold, the one way a GL name is deleted,
// work that waits for a primitive to end, the client arrays' enables while GL
// cannot be asked, the text state a print leaves on, and a primitive a
// script left open or a list it left compiling. Code that calls GL for
// someone else (a script binding) reports through it what it begins and
// ends; the framework's lists and textures ask it; and the engine's own GL
// work begins with its guard, EngineGl, the one way to end what a script
// left open or to close the text state.
// GL is asked only where the answer is not known: a query costs a round
// trip, and between glBegin and glEnd GL answers nothing but records an
// error. Apart from OpenGl.cpp: it needs no Os layer.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <type_traits>

class GlContextState {
 public:
  // ---- Lists being compiled ----

  enum Compiler { kNoList, kOurList, kOtherList };
  static Compiler Compiling() { return compiler_; }
  // GL refuses a list inside a list, and an inner glEndList would end the
  // outer one: our lists called meanwhile draw what they hold instead.
  static bool IsCompiling() { return compiler_ != kNoList; }
  // The list GL compiles that is not one of ours (0: none). A list call
  // compiled into it would hold only our list's name, which we may delete:
  // ours draw their geometry into it, and the textures they bind are pinned
  // to it.
  static GLuint OtherList() { return other_list_; }
  // Our own lists' compiles.
  static void OurListBegun() { compiler_ = kOurList; }
  static void OurListEnded() { compiler_ = kNoList; }
  // GL compiles `list` (0: none) that is not ours. Ending it, the textures
  // it was compiled with replace those of its last compile.
  static void SetOtherList(GLuint list);

  // ---- GL calls made for code we do not know (a script binding) ----
  // Each calls GL and keeps the state above in step with what GL did.

  static void NewList(GLuint list, GLenum mode);
  static void EndList();
  static void Begin(GLenum mode);
  static void End();
  // glDeleteLists and glDeleteTextures through the one way below. GL is
  // asked whether it is in a primitive where it may be.
  static void CallDeleteLists(GLuint first, GLsizei count);
  static void CallDeleteTextures(GLsizei count, const GLuint* names);
  // Before glCallList or glCallLists of lists not ours: they may open a
  // primitive that no End was seen for.
  static void ListCalled();
  // False between a glBegin and its glEnd inside a list being compiled,
  // where GL cannot compile a list call.
  static bool MayCallList() { return !(IsCompiling() && primitive_in_list_); }

  // ---- Primitives ----

  // GL may be between glBegin and glEnd: it then refuses to delete lists and
  // textures and answers no query. Set by Begin and ListCalled (or by whoever
  // calls glBegin itself); set false, what waited for the primitive's end
  // runs.
  static bool MayBeInPrimitive() { return may_be_in_primitive_; }
  static void SetMayBeInPrimitive(bool in_primitive);
  // Runs work(data) now, or after the primitive GL is in (asked only while
  // one may be open). True when it waits.
  static bool RunOutsidePrimitive(void (*work)(void* data), void* data);
  // Work for `data` that waited is not to run any more.
  static void ForgetWaitingWork(const void* data);
  static bool WorkWaits(const void* data);  // work for `data` waits
  // Runs what waits if GL is out of the primitive by now (it is asked).
  static void RunWaitingWork() { InPrimitiveNow(); }

  // The client arrays' enables (GL_VERTEX_ARRAY ... GL_EDGE_FLAG_ARRAY):
  // while GL may be in a primitive, those it had enabled when it could still
  // be asked and those enabled since; otherwise GL's answer.
  static bool ClientArrayMayBeEnabled(GLenum array);
  static void ClientArrayEnabled(GLenum array);
  static void ClientArraysUnknown();  // any may be enabled now

  // ---- Deleting names ----
  // The one way a list or texture name is deleted, whoever owned it: now,
  // or once GL is out of the primitive it is in (the names stay reserved
  // meanwhile). A texture pinned to a list not ours goes with the last such
  // list that holds it. These wait while GL may be in a primitive without
  // asking it.
  static void DeleteLists(GLuint first, GLsizei count);
  static void DeleteTexture(GLuint name);
  // Deletes what waits whatever GL is in: before the context goes.
  static void DeleteWaitingNames();
  static size_t WaitingNameCount();  // blocks of lists and textures

  // ---- Pins ----

  // Pins the texture to the list not ours now compiling, if there is one.
  static void PinTexture(GLuint name);
  // Whoever made the lists not ours can no longer call them, or the context
  // goes: what they held goes.
  static void ReleaseAllPins();
  static size_t PinnedTextureCount();

  // ---- The text state ----
  // A text print leaves texturing and fog on for the next print, so that a
  // run of prints changes no GL state between its draws: software GL stores
  // its whole fragment state anew for a draw after any change, which cost
  // more than a short line's glyphs. Whatever else draws or sets GL state
  // passes the gate first (an EngineGl: the framework's drawing, a texture's
  // GetGlId and the binding's wrappers make one for their callers), outside
  // glBegin/glEnd; the state is then as a print always left it.
  static bool IsTextStateOn() { return text_on_; }
  // For the print: whether the last print's state is still on; the print
  // owns it from here.
  static bool TakeTextState() {
    const bool on = text_on_;
    text_on_ = false;
    return on;
  }
  static void LeaveTextStateOn() { text_on_ = true; }

  // ---- What a script leaves open ----
  // A script may leave a primitive open (an error between gl.Begin and
  // gl.End that a pcall caught), GL's or one begun in the list it compiles,
  // and a list compiling (the same between gl.NewList and gl.EndList, or its
  // gl.EndList in a later callback). Only the owner's private code ends
  // them or closes the text state, and engine code reaches it through an
  // EngineGl (below) only: before the engine draws, uploads or reads GL for
  // itself, and when the outermost script call returns. A new drawing path
  // cannot begin a primitive, or end a script's, without one.
  class EngineGl;

  // ---- Errors ----
  // gl.GetError: GL's errors as the script made them. Those pending when a
  // primitive may begin are kept here (inside one GL answers no glGetError),
  // and the INVALID_OPERATION that GL records for a query of ours made there
  // is dropped. Kept or held by GL, each kind is one flag, given once; the
  // first kept comes first, those GL holds after them.
  static GLenum GetError();

  // ---- The context ----

  // A context starts or ends: nothing compiles, no primitive is open, no
  // text state is on, and names of the old one reach no new one.
  static void ContextStarted();
  static void ContextEnding();

 private:
  // The gate: the state a print left on goes.
  static void TextGate() {
    if (text_on_) CloseText();
  }
  // The one code that ends a script's primitive. What waited for its end
  // runs then; a script's own gl.End after that gets GL's answer to an End
  // outside a primitive.
  static void EndScriptPrimitive() {
    if (may_be_in_primitive_ || primitive_in_list_) EndOpenPrimitive();
  }
  // The one code that ends a list a script left compiling, its open
  // primitive first: GL would record everything after it, the engine's
  // drawing too, and draw none of it. Returns the list's name, 0 when no
  // list of a script's compiles.
  static GLuint EndScriptList();
  static void CloseText();
  static void EndOpenPrimitive();
  // Whether GL is in a primitive now; asks it only while one may be open.
  // `ours`: a query the script did not ask for, whose error it must not see.
  static bool InPrimitiveNow(bool ours = true);
  // GL is out of the primitive a query of ours was made in: its error goes.
  static void DropOwnQueryError();
  static void FollowListIndex(GLuint assumed);
  // What GL answers only outside a primitive, noted while it still does: the
  // errors it holds (kept for gl.GetError) and the client arrays' enables.
  static void RememberBeforePrimitive();
  static void DeleteListsWaiting(GLuint first, GLsizei count, bool ask);
  static void DeleteTexturesWaiting(GLsizei count, const GLuint* names, bool ask);

  static Compiler compiler_;
  static GLuint other_list_;
  static bool may_be_in_primitive_;
  static bool primitive_in_list_;  // a Begin inside the list compiling, not ended
  static bool list_unsure_;        // GL did not answer which list compiles
  static bool primitive_sure_;     // a Begin GL took, no list called since
  static bool own_query_in_primitive_;  // GL may hold an error a query of ours made
  static bool text_on_;
};

// The engine's own GL work in the context scripts share: its drawing,
// uploads and reads, and the gl binding's calls made for a script. Each such
// path makes one before it sets, draws or reads anything, and begins its
// primitives on it. Made, it ends what `needs` names. It restores nothing
// when it goes (nothing runs then, so a Lua error may jump past one): what
// it ended stays ended, as GL itself keeps it, and the next print opens the
// text state again. Its cost is the flags' tests.
class GlContextState::EngineGl {
 public:
  enum Needs {
    // A script's primitive: GL reads nothing inside one, and an upload
    // waits for its end. Alone where the text state stays on (a print, a
    // script call's end, a screenshot's read) or passes the gate later
    // (before a texture's name, around a frame's draws).
    kEndPrimitive = 1,
    // The text state: alone where a script's own primitive stays open (a
    // gl call made for it, a texture's name taken for it) and at a frame's
    // end.
    kCloseText = 2,
    kBoth = kEndPrimitive | kCloseText,
  };
  explicit EngineGl(Needs needs = kBoth) {
    if (needs & kEndPrimitive) EndScriptPrimitive();
    if (needs & kCloseText) TextGate();
  }
  EngineGl(const EngineGl&) = delete;
  EngineGl& operator=(const EngineGl&) = delete;

  // glBegin and glEnd of the engine's own primitive, which it ends itself.
  // Begin ends again what a print or a script call left since the guard was
  // made (a frame's drawing prints between its shapes).
  void Begin(GLenum mode) const {
    EndScriptPrimitive();
    TextGate();
    glBegin(mode);
  }
  void End() const { glEnd(); }

  // Where the outermost script call returns and after Lua's close, and
  // nowhere else: inside a script's call the engine's drawing goes into the
  // list the script compiles. Ends that list, its open primitive first, and
  // leaves no text state in it, as the script's own gl.EndList would. Returns
  // the list's name, 0 when no list of a script's compiles.
  GLuint EndScriptList() const { return GlContextState::EndScriptList(); }
};
static_assert(std::is_trivially_destructible<GlContextState::EngineGl>::value,
              "an EngineGl restores nothing: a Lua error may jump past one");

// GL's default pixel settings for one direction while it lives, and what was
// set before back afterwards (no client-attribute push: a script's stack may
// be full): the store settings, the pixel buffer bound for the direction
// and, when asked, the pixel transfer scales, biases and colour mapping.
class GlDefaultPixels {
 public:
  enum Direction { kPack, kUnpack };
  explicit GlDefaultPixels(Direction direction, bool transfer = false);
  ~GlDefaultPixels();
  GlDefaultPixels(const GlDefaultPixels&) = delete;
  GlDefaultPixels& operator=(const GlDefaultPixels&) = delete;

  static const int kStores = 8, kTransfers = 9;

 private:
  Direction direction_;
  bool transfer_;
  GLint stores_[kStores];
  GLfloat transfers_[kTransfers];
  GLint buffer_;
};
