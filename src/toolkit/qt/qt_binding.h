// Mirrors the program's forms into real Qt windows.
//
// Attach gives a form a top-level window with a menu bar built from its main menu and one widget per
// control, placed by the controls' positions inside their parents. The binding becomes the peer of every
// component, so each property change from the program updates its widget; a user's action comes back as
// the component's own event (a menu item's Click, a combo box's Select, a memo's TakeUserText ...).
//
// Components are made before their form is attached; menu items added later are picked up at the next
// turn of the event loop. The binding must be destroyed (or the form detached) before the form, and before
// the QApplication.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/canvas.h"
#include "toolkit/components.h"

class QAction;
class QMainWindow;
class QWidget;

namespace tulvo::tk {

class QtBinding {
 public:
  QtBinding();
  ~QtBinding();
  QtBinding(const QtBinding&) = delete;
  QtBinding& operator=(const QtBinding&) = delete;

  // Creates the form's window; a form already attached is left as it is.
  void Attach(Form& form);
  // Takes the peers off the form's components and deletes its window; the form keeps its state.
  void Detach(Form& form);

  // The form's window, a control's widget (named after the component) and a menu item's action; nullptr
  // for what is not attached.
  QMainWindow* Window(const Form& form) const;
  QWidget* Widget(const Control& control) const;
  QAction* Action(const MenuItem& item) const;

  // The canvas of the form's client area. What is drawn on it is kept in a picture of the client size and
  // shown at once; OnPaint gets the same canvas when the window first shows and after it was resized.
  Canvas* FormCanvas(Form& form);
  // The same canvas as a surface, whose Present shows what was drawn at once (nullptr when not attached).
  Surface* FormSurface(Form& form);

  class FormMirror;

 private:
  FormMirror* MirrorOf(const Component& c) const;
  std::vector<std::unique_ptr<FormMirror>> mirrors_;
};

}  // namespace tulvo::tk
