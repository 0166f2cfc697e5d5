// Window components as plain objects that hold their state.
//
// The program's handlers read and write these properties directly (captions, check marks, tags, hints,
// visibility, geometry ...). Nothing here needs a screen: a backend that shows real windows attaches a Peer
// to a component and is told of every change; user actions come back as the components' events.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tulvo::tk {

class Component;

// What changed on a component, so that a backend can mirror only that.
enum class Prop {
  Caption,
  Visible,
  Enabled,
  Checked,
  Geometry,
  Hint,
  Text,
  Items,       // the whole item list (or lines) was replaced
  ItemAdded,   // one item (or line) appended at the end
  ItemChanged, // one item changed in place; the index is passed
  ItemIndex,
  Font,
  Color,
  Children,    // a child component or menu item was added
  Cells,
  Raise,       // bring the window to the front
  Default,     // a menu item's default (bold) mark
};

// A backend's mirror of one component.
class Peer {
 public:
  virtual ~Peer() = default;
  virtual void Changed(Component& c, Prop what, int index) = 0;
};

struct FontSpec {
  std::string name = "MS Sans Serif";
  int size = 8;
  int color = 0;  // colour number, red in the low byte
  bool bold = false, italic = false, underline = false, strikeout = false;
  bool operator==(const FontSpec&) const = default;
};

class Component {
 public:
  explicit Component(std::string name) : name_(std::move(name)) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  const std::string& Name() const { return name_; }
  int Tag = 0;  // free integer of the program's own use

  void SetPeer(Peer* p) { peer_ = p; }
  Peer* GetPeer() const { return peer_; }

 protected:
  void Notify(Prop what, int index = -1) {
    if (peer_ != nullptr) peer_->Changed(*this, what, index);
  }

 private:
  std::string name_;
  Peer* peer_ = nullptr;
};

// ---------------------------------------------------------------- menus

class MenuItem : public Component {
 public:
  explicit MenuItem(std::string name, std::string caption = "") : Component(std::move(name)), caption_(std::move(caption)) {}

  // An item's setters tell the backend only of a value that differs from the one it holds.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& s) {
    if (caption_ == s) return;
    caption_ = s;
    Notify(Prop::Caption);
  }
  bool Checked() const { return checked_; }
  // A radio item that becomes checked unchecks the radio items of its group among its siblings.
  void SetChecked(bool b);
  bool RadioItem = false;
  int GroupIndex = 0;
  bool AutoCheck = false;  // a click toggles the check mark before OnClick runs
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& s) {
    if (hint_ == s) return;
    hint_ = s;
    Notify(Prop::Hint);
  }
  bool Visible() const { return visible_; }
  void SetVisible(bool b) {
    if (visible_ == b) return;
    visible_ = b;
    Notify(Prop::Visible);
  }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool b) {
    if (enabled_ == b) return;
    enabled_ = b;
    Notify(Prop::Enabled);
  }
  std::string ShortCut;  // as text, "Ctrl+S"
  std::function<void()> OnClick;

  // What a user's click does: the auto check, then the handler.
  void Click();

  MenuItem& Add(std::string name, std::string caption);
  // Adds the item just before one of this item's children (at the end when it is not a child).
  MenuItem& AddBefore(const MenuItem& sibling, std::string name, std::string caption);
  // The same, as the child at the given place (0 the first; past the end: the last).
  MenuItem& Insert(size_t index, std::string name, std::string caption);
  const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }
  MenuItem* Parent() const { return parent_; }
  MenuItem* Find(const std::string& name);  // this item or a descendant by component name

  // The default item of a submenu is shown in bold; a submenu has at most one: marking an item clears
  // the mark of its siblings.
  bool Default() const { return default_; }
  void SetDefault(bool b);

 private:
  std::string caption_, hint_;
  bool checked_ = false, visible_ = true, enabled_ = true;
  bool default_ = false;
  std::vector<std::unique_ptr<MenuItem>> items_;
  MenuItem* parent_ = nullptr;
};

// ---------------------------------------------------------------- controls

class Control : public Component {
 public:
  using Component::Component;
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  // A control's setters tell the backend only of a value that differs from the one it holds: the same
  // value set again changes nothing that is shown.
  bool Visible() const { return visible_; }
  void SetVisible(bool b) {
    if (visible_ == b) return;
    visible_ = b;
    Notify(Prop::Visible);
  }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool b) {
    if (enabled_ == b) return;
    enabled_ = b;
    Notify(Prop::Enabled);
  }
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& s) {
    if (hint_ == s) return;
    hint_ = s;
    Notify(Prop::Hint);
  }
  const FontSpec& Font() const { return font_; }
  void SetFont(const FontSpec& f) {
    if (font_ == f) return;
    font_ = f;
    Notify(Prop::Font);
  }
  int Color() const { return color_; }
  void SetColor(int c) {
    if (color_ == c) return;
    color_ = c;
    Notify(Prop::Color);
  }

  Control* Parent() const { return parent_; }
  const std::vector<Control*>& Children() const { return children_; }
  // Makes c a child of this control (a panel, group box or form) for layout; ownership stays with the form.
  void Adopt(Control& c) { c.parent_ = this; children_.push_back(&c); Notify(Prop::Children); }

  std::function<void(char&)> OnKeyPress;  // the handler may change or clear (0) the character
  std::function<void()> OnDblClick;

 private:
  int left_ = 0, top_ = 0, width_ = 100, height_ = 25;
  bool visible_ = true, enabled_ = true;
  std::string hint_;
  FontSpec font_;
  int color_ = 0xFFFFFF;
  Control* parent_ = nullptr;
  std::vector<Control*> children_;
};

// A control with a caption: labels, buttons, panels, group boxes, check boxes.
class CaptionControl : public Control {
 public:
  using Control::Control;
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& s) {
    if (caption_ == s) return;
    caption_ = s;
    Notify(Prop::Caption);
  }
 private:
  std::string caption_;
};

class Label : public CaptionControl { public: using CaptionControl::CaptionControl; };
class Panel : public CaptionControl {
 public:
  using CaptionControl::CaptionControl;
  // A click on the panel (left button released over it).
  std::function<void()> OnClick;
  void Click() { if (OnClick) OnClick(); }
};
class GroupBox : public CaptionControl { public: using CaptionControl::CaptionControl; };

class Button : public CaptionControl {
 public:
  using CaptionControl::CaptionControl;
  std::function<void()> OnClick;
  void Click() { if (OnClick) OnClick(); }
};

class SpeedButton : public Button {
 public:
  using Button::Button;
  // The picture on the button: "open", "save" or "edit" (the platform's standard icons); empty for none.
  std::string Glyph;
};

class CheckBox : public CaptionControl {
 public:
  using CaptionControl::CaptionControl;
  bool Checked() const { return checked_; }
  // Setting the mark from code runs the click rule as a user's click does, when the mark changes.
  void SetChecked(bool b) {
    if (b == checked_) return;
    checked_ = b;
    Notify(Prop::Checked);
    if (OnClick) OnClick();
  }
  void Click() { SetChecked(!checked_); }
  std::function<void()> OnClick;
 private:
  bool checked_ = false;
};

class Edit : public Control {
 public:
  using Control::Control;
  const std::string& Text() const { return text_; }
  void SetText(const std::string& s) { text_ = s; Notify(Prop::Text); if (OnChange) OnChange(); }
  // As SetText; but a field without a change handler that shows the text already is left as it is, with
  // nothing to tell its backend (a settings load sets most fields to what they show).
  void SetTextIfChanged(const std::string& s) {
    if (OnChange || text_ != s) SetText(s);
  }
  std::function<void()> OnChange;
  std::function<void()> OnClick;
 private:
  std::string text_;
};

// Item lists shared by combo boxes, list boxes, radio groups and check list boxes.
class ItemsControl : public CaptionControl {
 public:
  using CaptionControl::CaptionControl;
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items) { items_ = std::move(items); itemIndex_ = -1; Notify(Prop::Items); }
  void AddItem(const std::string& s) { items_.push_back(s); Notify(Prop::ItemAdded, int(items_.size()) - 1); }
  void SetItem(int i, const std::string& s) { items_.at(size_t(i)) = s; Notify(Prop::ItemChanged, i); }
  void ClearItems() { SetItems({}); }
  int Count() const { return int(items_.size()); }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int i) { itemIndex_ = i; Notify(Prop::ItemIndex); }
 protected:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
};

class ComboBox : public ItemsControl {
 public:
  using ItemsControl::ItemsControl;
  const std::string& Text() const { return text_; }
  void SetText(const std::string& s) { text_ = s; Notify(Prop::Text); }
  // Choosing an item from code also sets the text to it (none: the text is emptied).
  void SetItemIndex(int i) {
    ItemsControl::SetItemIndex(i);
    SetText(i >= 0 && i < Count() ? items_[size_t(i)] : std::string());
  }
  // Selects an item as a user does: index and text, then OnChange.
  void Select(int i) {
    SetItemIndex(i);
    if (OnChange) OnChange();
  }
  std::function<void()> OnChange;
  std::function<void()> OnDropDown;
 private:
  std::string text_;
};

class ListBox : public ItemsControl {
 public:
  using ItemsControl::ItemsControl;
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;  // on the item at ItemIndex

  // A multi-selection list: every item is selected or not, independently of the others; a click turns
  // the item's selection over. Set before the list is shown.
  bool MultiSelect = false;
  bool Selected(int i) const { return i >= 0 && size_t(i) < selected_.size() && selected_[size_t(i)]; }
  // Whether no mark of selection is set (no item is selected then), told without looking at the items.
  bool NoneSelected() const { return marks_ == 0; }
  void SetSelected(int i, bool b) {
    if (i < 0 || i >= Count()) return;
    if (selected_.size() < items_.size()) selected_.resize(items_.size(), false);
    if (selected_[size_t(i)] != b) marks_ += b ? 1 : -1;
    selected_[size_t(i)] = b;
    Notify(Prop::Checked, i);
  }
  void ClearSelection() {
    selected_.assign(items_.size(), false);
    marks_ = 0;
    Notify(Prop::Checked);
  }
  // A user's click on item i: a multi-selection list turns its selection over; then the item becomes the
  // current one and OnClick runs.
  void ClickItem(int i) {
    if (i < 0 || i >= Count()) return;
    if (MultiSelect) SetSelected(i, !Selected(i));
    SetItemIndex(i);
    if (OnClick) OnClick();
  }
  // A user's double click on item i.
  void DblClickItem(int i) {
    if (i < 0 || i >= Count()) return;
    SetItemIndex(i);
    if (OnDblClick) OnDblClick();
  }
  // The selection a user made in a backend's widget, taken over without telling the backend back.
  void TakeUserSelection(std::vector<bool> selected) {
    selected_ = std::move(selected);
    selected_.resize(items_.size(), false);
    CountMarks();
  }
  void SetItems(std::vector<std::string> items) {
    selected_.assign(items.size(), false);
    marks_ = 0;
    ItemsControl::SetItems(std::move(items));
  }
  void AddItem(const std::string& s) {
    // Marks past the items (left by a filling through ItemsControl) may go with the resizing.
    const bool cut = selected_.size() > items_.size() + 1;
    selected_.resize(items_.size() + 1, false);
    if (cut) CountMarks();
    ItemsControl::AddItem(s);
  }
  void ClearItems() { SetItems({}); }

 private:
  void CountMarks() { marks_ = size_t(std::count(selected_.begin(), selected_.end(), true)); }
  std::vector<bool> selected_;
  size_t marks_ = 0;  // the selected_ entries that are true
};

class CheckListBox : public ItemsControl {
 public:
  using ItemsControl::ItemsControl;
  bool ItemChecked(int i) const { return i >= 0 && size_t(i) < checked_.size() && checked_[size_t(i)]; }
  void SetItemChecked(int i, bool b) {
    if (size_t(i) >= checked_.size()) checked_.resize(size_t(i) + 1, false);
    checked_[size_t(i)] = b;
    Notify(Prop::ItemChanged, i);
  }
  int ItemHeight = 13;
 private:
  std::vector<bool> checked_;
};

class RadioGroup : public ItemsControl {
 public:
  using ItemsControl::ItemsControl;
  void Click(int i) { SetItemIndex(i); if (OnClick) OnClick(); }
  std::function<void()> OnClick;
};

// A multi-line text: memo or rich edit in plain-text mode. Its lines are the text.
// Lines added (a report of millions of lines) are kept in blocks of text until someone asks for the lines
// as strings; the lines, their order and the notices to the backend are the same.
class Memo : public Control {
 public:
  using Control::Control;
  // Lines as one block of text: line q is text[ends[q - 1] .. ends[q]), the first from 0; the last end is
  // the size of the text, which stays below 4 GiB.
  struct Block {
    std::string text;
    std::vector<uint32_t> ends;
  };

  const std::vector<std::string>& Lines() const {
    Settle();
    return lines_;
  }
  int LineCount() const { return int(lines_.size() + pending_); }
  // The last line ("" when there is none).
  std::string_view LastLine() const {
    if (pending_ > 0) {
      const Block& b = blocks_.back();
      const uint32_t from = b.ends.size() > 1 ? b.ends[b.ends.size() - 2] : 0;
      return std::string_view(b.text).substr(from, b.ends.back() - from);
    }
    return lines_.empty() ? std::string_view() : std::string_view(lines_.back());
  }
  void AddLine(std::string_view s) {
    if (blocks_.empty() || blocks_.back().text.size() + s.size() > blocks_.back().text.capacity()) {
      // The blocks grow from a small first one: a memo of a few lines, or one whose lines are asked for
      // after every line (a window's), holds little.
      const size_t size = std::min(kBlockBytes, kFirstBlockBytes << std::min<size_t>(blocks_.size(), 16));
      blocks_.emplace_back();
      blocks_.back().text.reserve(std::max(size, s.size()));
    }
    Block& b = blocks_.back();
    b.text.append(s);
    b.ends.push_back(uint32_t(b.text.size()));
    ++pending_;
    Notify(Prop::ItemAdded, LineCount() - 1);
  }
  // Adds the lines of a block made beforehand, with the notice of AddLine for each.
  void AddLines(Block block) {
    if (block.ends.empty()) return;
    const int first = LineCount();
    const size_t added = block.ends.size();
    blocks_.push_back(std::move(block));
    pending_ += added;
    for (size_t q = 0; q < added; ++q) Notify(Prop::ItemAdded, first + int(q));
  }
  void SetLine(int i, const std::string& s) {
    if (i >= 0 && pending_ > 0 && i == LineCount() - 1) {
      // The last line, still in its block.
      Block& b = blocks_.back();
      b.text.resize(b.ends.size() > 1 ? b.ends[b.ends.size() - 2] : 0);
      b.text.append(s);
      b.ends.back() = uint32_t(b.text.size());
    } else {
      Settle();
      lines_.at(size_t(i)) = s;
    }
    Notify(Prop::ItemChanged, i);
  }
  void SetLines(std::vector<std::string> l) {
    Drop();
    lines_ = std::move(l);
    Notify(Prop::Items);
  }
  void Clear() { SetLines({}); }
  // A user's edit in a backend's widget: the lines are taken over without telling the backend back.
  void TakeUserText(std::vector<std::string> l) {
    Drop();
    lines_ = std::move(l);
  }
  bool ReadOnly = false;
  bool WordWrap = false;
  // Asks the backend to repaint now (a report line shows at once).
  void Repaint() { Notify(Prop::Text); }

 private:
  static constexpr size_t kBlockBytes = size_t(1) << 22, kFirstBlockBytes = 256;
  // The lines of the blocks become strings after the others.
  void Settle() const {
    if (pending_ == 0) return;
    const size_t need = lines_.size() + pending_;
    if (need > lines_.capacity()) lines_.reserve(std::max(need, 2 * lines_.capacity()));
    for (const Block& b : blocks_) {
      uint32_t from = 0;
      for (uint32_t e : b.ends) {
        lines_.emplace_back(b.text, from, e - from);
        from = e;
      }
    }
    Drop();
  }
  void Drop() const {
    std::vector<Block>().swap(blocks_);
    pending_ = 0;
  }
  mutable std::vector<std::string> lines_;
  // Lines added after lines_, pending_ of them.
  mutable std::vector<Block> blocks_;
  mutable size_t pending_ = 0;
};

class StringGrid : public Control {
 public:
  using Control::Control;
  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }
  void SetSize(int cols, int rows);
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, const std::string& s);
  int FixedCols = 1, FixedRows = 1;
  std::function<void(int col, int row, const std::string&)> OnSetEditText;

  // Pixel sizes of the cells and of the lines between them.
  int DefaultColWidth() const { return colWidth_; }
  int DefaultRowHeight() const { return rowHeight_; }
  int GridLineWidth() const { return lineWidth_; }
  void SetCellSizes(int colWidth, int rowHeight, int lineWidth) {
    colWidth_ = colWidth;
    rowHeight_ = rowHeight;
    lineWidth_ = lineWidth;
    Notify(Prop::Items);
  }
  // The selected cell (-1 none) and a user's choice of a cell: the selection, then OnSelectCell.
  int Col() const { return col_; }
  int Row() const { return row_; }
  void SelectCell(int col, int row) {
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return;
    col_ = col;
    row_ = row;
    if (OnSelectCell) OnSelectCell(col, row);
  }
  std::function<void(int col, int row)> OnSelectCell;

 private:
  int colWidth_ = 64, rowHeight_ = 24, lineWidth_ = 1;
  int col_ = -1, row_ = -1;
  int cols_ = 5, rows_ = 5;
  std::vector<std::string> cells_ = std::vector<std::string>(25);
};

struct TreeNode {
  std::string text;
  std::vector<std::unique_ptr<TreeNode>> children;
  TreeNode* parent = nullptr;
  TreeNode& Add(std::string t) {
    children.push_back(std::make_unique<TreeNode>());
    children.back()->text = std::move(t);
    children.back()->parent = this;
    return *children.back();
  }
};

class TreeView : public Control {
 public:
  using Control::Control;
  TreeNode& Root() { return root_; }  // the invisible root; its children are the top-level nodes
  void Clear() { root_.children.clear(); Notify(Prop::Items); }
  void Changed() { Notify(Prop::Items); }
  // One node per line, each preceded by one tab per level of depth.
  std::vector<std::string> TextLines() const;
 private:
  TreeNode root_;
};

// What a user did to a scroll bar.
enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, Position, Track, Top, Bottom, EndScroll };

class ScrollBar : public Control {
 public:
  using Control::Control;
  int Min = 0, Max = 100;
  int Position() const { return pos_; }
  void SetPosition(int p) { pos_ = p; Notify(Prop::ItemIndex); if (OnChange) OnChange(); }
  std::function<void()> OnChange;
  int SmallChange = 1, LargeChange = 1;
  // A user's scroll: the handler sees the code and the position the bar is going to (it may change it);
  // then the bar takes that position.
  std::function<void(ScrollCode, int&)> OnScroll;
  void Scroll(ScrollCode code, int position);
 private:
  int pos_ = 0;
};

class Canvas;
class PaintBox : public Control {
 public:
  using Control::Control;
  std::function<void(Canvas&)> OnPaint;
  void Invalidate() { Notify(Prop::Text); }
};

// ---------------------------------------------------------------- forms

// Mouse buttons, and the modifier keys and buttons held during a mouse event.
enum class MouseButton { Left, Right, Middle };
struct ShiftState {
  bool shift = false, alt = false, ctrl = false;
  bool left = false, right = false, middle = false;
  // Exactly this modifier key and no other.
  bool ShiftAlone() const { return shift && !alt && !ctrl; }
  bool AltAlone() const { return alt && !shift && !ctrl; }
  bool CtrlAlone() const { return ctrl && !shift && !alt; }
};

class Form : public Component {
 public:
  explicit Form(std::string name, std::string caption = "");
  ~Form() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& s) { caption_ = s; Notify(Prop::Caption); }
  bool Visible() const { return visible_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool b) { enabled_ = b; Notify(Prop::Enabled); }

  // Geometry of the whole window and of its client area; the frame around the client area is fixed.
  static constexpr int kFrameWidth = 16;
  static constexpr int kFrameHeight = 39;
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int ClientWidth() const { return width_ - kFrameWidth; }
  int ClientHeight() const { return height_ - kFrameHeight - (menu_.Items().empty() ? 0 : kMenuHeight); }
  void SetLeft(int v) { left_ = v; Notify(Prop::Geometry); }
  void SetTop(int v) { top_ = v; Notify(Prop::Geometry); }
  void SetWidth(int v);
  void SetHeight(int v);
  void SetClientWidth(int v) { SetWidth(v + kFrameWidth); }
  void SetClientHeight(int v) { SetHeight(v + (height_ - ClientHeight())); }

  // Showing runs OnShow the first time the window becomes visible after being hidden; closing asks
  // OnCloseQuery, then runs OnClose and hides the window.
  void Show();
  void Hide();
  void BringToFront() { Notify(Prop::Raise); }
  bool Close();
  void Activate() { if (OnActivate) OnActivate(); }
  void Resized() { if (OnResize) OnResize(); }

  MenuItem& Menu() { return menu_; }  // the main menu's invisible root item

  // Components are owned by their form; the typed pointer is kept by the form's class.
  template <class T, class... A>
  T& Make(std::string name, A&&... args) {
    auto p = std::make_unique<T>(std::move(name), std::forward<A>(args)...);
    T& r = *p;
    owned_.push_back(std::move(p));
    if constexpr (std::is_base_of_v<Control, T>) controls_.push_back(&r);
    return r;
  }
  const std::vector<Control*>& Controls() const { return controls_; }
  const std::vector<std::unique_ptr<Component>>& Components() const { return owned_; }  // every one made here
  Component* FindComponent(const std::string& name);

  std::function<void()> OnCreate, OnShow, OnActivate, OnClose, OnResize;
  std::function<void(bool& canClose)> OnCloseQuery;
  std::function<void(Canvas&)> OnPaint;

  // The mouse over the client area (pixel positions in it) and the keys typed while the window has
  // the focus and no control of it takes them.
  std::function<void(MouseButton, ShiftState, int x, int y)> OnMouseDown, OnMouseUp;
  std::function<void(ShiftState, int x, int y)> OnMouseMove;
  std::function<void(char&)> OnKeyPress;
  void MouseDown(MouseButton b, ShiftState s, int x, int y) { if (OnMouseDown) OnMouseDown(b, s, x, y); }
  void MouseMove(ShiftState s, int x, int y) { if (OnMouseMove) OnMouseMove(s, x, y); }
  void MouseUp(MouseButton b, ShiftState s, int x, int y) { if (OnMouseUp) OnMouseUp(b, s, x, y); }
  void KeyPress(char& c) { if (OnKeyPress) OnKeyPress(c); }

 private:
  static constexpr int kMenuHeight = 20;
  std::string caption_;
  bool visible_ = false, enabled_ = true;
  int left_ = 0, top_ = 0, width_ = 400, height_ = 300;
  MenuItem menu_{"MainMenu1"};
  std::vector<std::unique_ptr<Component>> owned_;
  std::vector<Control*> controls_;
};

// ---------------------------------------------------------------- virtual lists

// A list box whose rows are not stored: it holds their count and a routine that formats row i (0-based)
// when it is asked for it. A backend asks only for the rows it shows, so a list of a million rows costs
// nothing until it is scrolled. Rows are replaced as a whole (SetRows); the selection is one row or none.
class VirtualListBox : public Control {
 public:
  using Control::Control;
  int Count() const { return count_; }
  // New rows; the selection is cleared and the list scrolled to its top.
  void SetRows(int count, std::function<std::string(int)> row) {
    count_ = count < 0 ? 0 : count;
    row_ = std::move(row);
    itemIndex_ = -1;
    top_ = 0;
    Notify(Prop::Items);
  }
  void Clear() { SetRows(0, nullptr); }
  std::string Row(int i) const { return i >= 0 && i < count_ && row_ ? row_(i) : std::string(); }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int i) {
    itemIndex_ = i >= 0 && i < count_ ? i : -1;
    Notify(Prop::ItemIndex);
  }
  // The first row shown; setting it scrolls the list (the backend also reports a user's scrolling here).
  int TopIndex() const { return top_; }
  void SetTopIndex(int i) {
    top_ = i < 0 ? 0 : i >= count_ ? (count_ > 0 ? count_ - 1 : 0) : i;
    Notify(Prop::Cells);
  }
  void TakeUserTopIndex(int i) { top_ = i; }
  // The width in pixels over which the rows scroll sideways (the widest row).
  int HorizontalExtent() const { return extent_; }
  void SetHorizontalExtent(int pixels) {
    extent_ = pixels;
    Notify(Prop::Caption);
  }
  // A user's choice of a row: the selection, then OnClick.
  void Select(int i) {
    itemIndex_ = i >= 0 && i < count_ ? i : -1;
    if (OnClick) OnClick();
  }
  // A mouse button released over the list: 1 left, 2 right, 3 middle.
  void MouseUp(int button) {
    if (OnMouseUp) OnMouseUp(button);
  }
  std::function<void()> OnClick;
  std::function<void(int button)> OnMouseUp;

 private:
  int count_ = 0;
  std::function<std::string(int)> row_;
  int itemIndex_ = -1;
  int top_ = 0;
  int extent_ = 0;
};

// ---------------------------------------------------------------- virtual grids

// A string grid whose cells are not stored: it holds the row and column counts and a routine that formats
// cell (col, row) when a backend asks for it, so a grid of ten million rows costs nothing until it is
// scrolled. Cells outside the fixed row and column can be edited in place: the editor opens with the
// text OnGetEditText gives (the cell's own text without it), and every change of the editor's text goes
// to OnSetEditText at once.
class VirtualGrid : public Control {
 public:
  using Control::Control;
  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }
  void SetCells(int cols, int rows, std::function<std::string(int col, int row)> cell) {
    cols_ = cols < 0 ? 0 : cols;
    rows_ = rows < 0 ? 0 : rows;
    cell_ = std::move(cell);
    Notify(Prop::Items);
  }
  void Clear() { SetCells(0, 0, nullptr); }
  std::string Cell(int col, int row) const {
    return col >= 0 && col < cols_ && row >= 0 && row < rows_ && cell_ ? cell_(col, row) : std::string();
  }
  // A cell whose text changed in the object: the backend asks for it again.
  void CellChanged(int col, int row) { Notify(Prop::Cells, row * (cols_ > 0 ? cols_ : 1) + col); }
  bool Editable(int col, int row) const { return col >= FixedCols && row >= FixedRows && col < cols_ && row < rows_; }
  std::string EditText(int col, int row) const { return OnGetEditText ? OnGetEditText(col, row) : Cell(col, row); }
  // A user's typing in the in-place editor of an editable cell.
  void SetEditText(int col, int row, const std::string& text) {
    if (Editable(col, row) && OnSetEditText) OnSetEditText(col, row, text);
  }
  int FixedCols = 1, FixedRows = 1;
  // Pixel widths of the columns (0: the default width) and the default row height.
  std::vector<int> ColWidths;
  int DefaultRowHeight = 24;
  std::function<std::string(int col, int row)> OnGetEditText;
  std::function<void(int col, int row, const std::string&)> OnSetEditText;

 private:
  int cols_ = 0, rows_ = 0;
  std::function<std::string(int, int)> cell_;
};

// A tree view whose nodes can be selected and double-clicked (the hierarchy window).
class SelectTreeView : public TreeView {
 public:
  using TreeView::TreeView;
  TreeNode* Selected() const { return selected_; }
  // Selects a node of this tree (nullptr: none); the backend shows it.
  void SetSelected(TreeNode* n) { selected_ = n; Notify(Prop::ItemIndex); }
  // A user's choice of a node.
  void Select(TreeNode* n) { selected_ = n; if (OnChange) OnChange(); }
  void DblClick() { if (OnDblClick) OnDblClick(); }
  void RightMouseDown() { if (OnRightMouseDown) OnRightMouseDown(); }
  std::function<void()> OnChange, OnRightMouseDown;
  // Clearing the tree drops the selection with the nodes.
  void ClearTree() { selected_ = nullptr; Clear(); }

 private:
  TreeNode* selected_ = nullptr;
};

}  // namespace tulvo::tk
