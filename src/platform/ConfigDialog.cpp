// The parts of the configuration dialog that are the same on every platform.
#include "platform/ConfigDialog.h"

#include <algorithm>

namespace {

// The controls whose parent is `parent`, by tab order; those without one
// after them in the design's order.
std::vector<std::size_t> ChildrenOf(const TFormDesign& design, const std::string& parent) {
  std::vector<std::size_t> children;
  for (std::size_t i = 0; i < design.Controls.size(); ++i) {
    if (design.Controls[i].Parent == parent) children.push_back(i);
  }
  std::stable_sort(children.begin(), children.end(), [&](std::size_t a, std::size_t b) {
    const std::int32_t ta = design.Controls[a].TabOrder, tb = design.Controls[b].TabOrder;
    if ((ta < 0) != (tb < 0)) return tb < 0;
    return ta >= 0 && ta < tb;
  });
  return children;
}

void AppendInOrder(const TFormDesign& design, const std::string& parent, std::vector<std::size_t>& order) {
  for (const std::size_t i : ChildrenOf(design, parent)) {
    order.push_back(i);
    if (design.Controls[i].Kind == TControlKind::GroupBox) AppendInOrder(design, design.Controls[i].Name, order);
  }
}

}  // namespace

std::vector<std::size_t> CreationOrder(const TFormDesign& design) {
  std::vector<std::size_t> order;
  AppendInOrder(design, std::string(), order);
  return order;
}

TControlPlace FormPosition(const TFormDesign& design, const TControlDesign& control) {
  TControlPlace place{control.Left, control.Top};
  std::string parent = control.Parent;
  // Bounded by the number of controls, so that a design whose parents run
  // in a circle cannot hang the dialog.
  for (std::size_t depth = 0; !parent.empty() && depth < design.Controls.size(); ++depth) {
    const auto it = std::find_if(design.Controls.begin(), design.Controls.end(),
                                 [&](const TControlDesign& c) { return c.Name == parent; });
    if (it == design.Controls.end()) break;
    place.Left += it->Left;
    place.Top += it->Top;
    parent = it->Parent;
  }
  return place;
}
