/*
 * Carries out the state changes of menu items, controls, grids and forms that need more than a
 * plain assignment. Each setter stores the new values before it calls Notify, so an attached peer
 * that reads the component back sees them already in place. Where a form's change also has a
 * handler, such as OnResize or OnShow, it runs after that notice. Menu items and string grids keep
 * rules across several entries, so one call can send several notices.
 */
#include "toolkit/components.h"

#include <algorithm>

namespace tulvo::tk {

void MenuItem::SetChecked(bool b) {
  if (checked_ != b) {
    checked_ = b;
    Notify(Prop::Checked);
  }
  // Runs even when the item was checked already. Siblings are cleared through their fields, after
  // this item's own notice, so a peer briefly sees two checked items in the group.
  if (b && RadioItem && parent_ != nullptr) {
    for (auto& sib : parent_->items_) {
      if (sib.get() != this && sib->RadioItem && sib->GroupIndex == GroupIndex && sib->checked_) {
        sib->checked_ = false;
        sib->Notify(Prop::Checked);
      }
    }
  }
}

void MenuItem::Click() {
  if (!enabled_) return;
  // Clicking a checked radio item leaves it checked; only choosing another in its group clears it.
  if (AutoCheck) SetChecked(RadioItem ? true : !checked_);
  if (OnClick) OnClick();
}

MenuItem& MenuItem::Add(std::string name, std::string caption) {
  items_.push_back(std::make_unique<MenuItem>(std::move(name), std::move(caption)));
  items_.back()->parent_ = this;
  Notify(Prop::Children);
  return *items_.back();
}

MenuItem& MenuItem::AddBefore(const MenuItem& sibling, std::string name, std::string caption) {
  // A sibling that is not found gives end(), hence an index equal to the size, and Insert appends.
  auto at = std::find_if(items_.begin(), items_.end(), [&](const auto& it) { return it.get() == &sibling; });
  return Insert(size_t(at - items_.begin()), std::move(name), std::move(caption));
}

MenuItem& MenuItem::Insert(size_t index, std::string name, std::string caption) {
  index = std::min(index, items_.size());
  auto at = items_.insert(items_.begin() + long(index), std::make_unique<MenuItem>(std::move(name), std::move(caption)));
  (*at)->parent_ = this;
  Notify(Prop::Children);
  return **at;
}

MenuItem* MenuItem::Find(const std::string& name) {
  if (Name() == name) return this;
  for (auto& it : items_)
    if (MenuItem* f = it->Find(name)) return f;
  return nullptr;
}

void Control::SetBounds(int left, int top, int width, int height) {
  if (left_ == left && top_ == top && width_ == width && height_ == height) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Notify(Prop::Geometry);
}

void StringGrid::SetSize(int cols, int rows) {
  // Cells are stored row by row, so a new column count moves them: column 1 of row 2 goes from
  // index 11 with 5 columns to 15 with 7. Cells outside the new size are dropped.
  std::vector<std::string> cells(size_t(cols) * size_t(rows));
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(cols, cols_); ++c)
      cells[size_t(r) * size_t(cols) + size_t(c)] = std::move(cells_[size_t(r) * size_t(cols_) + size_t(c)]);
  cells_ = std::move(cells);
  cols_ = cols;
  rows_ = rows;
  if (col_ >= cols_ || row_ >= rows_) col_ = row_ = -1;
  Notify(Prop::Items);
}

const std::string& StringGrid::Cell(int col, int row) const {
  static const std::string empty;
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return empty;
  return cells_[size_t(row) * size_t(cols_) + size_t(col)];
}

void StringGrid::SetCell(int col, int row, const std::string& s) {
  if (col < 0 || row < 0) return;
  // Growing sends Prop::Items before the text is stored; the Prop::Cells notice below then uses
  // the new column count for its index.
  if (col >= cols_ || row >= rows_) SetSize(std::max(cols_, col + 1), std::max(rows_, row + 1));
  cells_[size_t(row) * size_t(cols_) + size_t(col)] = s;
  Notify(Prop::Cells, row * cols_ + col);
}

std::vector<std::string> TreeView::TextLines() const {
  std::vector<std::string> out;
  // Depth-first, iteratively, so that a deep tree cannot exhaust the stack.
  std::vector<std::pair<const TreeNode*, size_t>> stack;
  // Pushed in reverse so that the first child is popped, and written, first.
  for (auto it = root_.children.rbegin(); it != root_.children.rend(); ++it) stack.push_back({it->get(), 0});
  while (!stack.empty()) {
    auto [n, depth] = stack.back();
    stack.pop_back();
    out.push_back(std::string(depth, '\t') + n->text);
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back({it->get(), depth + 1});
  }
  return out;
}

Form::Form(std::string name, std::string caption) : Component(std::move(name)), caption_(std::move(caption)) {}
Form::~Form() = default;

void Form::SetWidth(int v) {
  width_ = v;
  Notify(Prop::Geometry);
  if (OnResize) OnResize();
}

void Form::SetHeight(int v) {
  height_ = v;
  Notify(Prop::Geometry);
  if (OnResize) OnResize();
}

void Form::Show() {
  bool was = visible_;
  visible_ = true;
  Notify(Prop::Visible);
  if (!was && OnShow) OnShow();
}

void Form::Hide() {
  visible_ = false;
  Notify(Prop::Visible);
}

bool Form::Close() {
  bool can = true;
  // The handler refuses by setting can to false; without a handler the form closes.
  if (OnCloseQuery) OnCloseQuery(can);
  if (!can) return false;
  if (OnClose) OnClose();
  Hide();
  return true;
}

Component* Form::FindComponent(const std::string& name) {
  for (auto& c : owned_)
    if (c->Name() == name) return c.get();
  return menu_.Find(name);
}

}  // namespace tulvo::tk

namespace tulvo::tk {

void MenuItem::SetDefault(bool b) {
  if (b && parent_ != nullptr) {
    for (auto& sib : parent_->items_) {
      if (sib.get() != this && sib->default_) {
        sib->default_ = false;
        sib->Notify(Prop::Default);
      }
    }
  }
  default_ = b;
  Notify(Prop::Default);
}

void ScrollBar::Scroll(ScrollCode code, int position) {
  if (OnScroll) OnScroll(code, position);
  // Compared after the handler: at position 10, a scroll to 20 that the handler resets to 10 skips
  // SetPosition, and so OnChange.
  if (position != pos_) SetPosition(position);
}

}  // namespace tulvo::tk
