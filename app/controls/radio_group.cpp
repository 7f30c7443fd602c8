/*
 * Keeps a set of radio buttons whose ids in the button group are their positions in the item list.
 * Reading, counting and choosing all go through the group, so these ids must stay 0 to Count() - 1
 * without gaps.
 */
#include "app/controls/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this)), grid_(new QGridLayout(this)) {}

void TRadioGroup::SetItems(const QStringList& items, int columns) {
  // buttons() returns a list of its own, so the group can shrink during the walk.
  for (QAbstractButton* b : group_->buttons()) {
    group_->removeButton(b);
    delete b;
  }
  columns = std::max(columns, 1);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    group_->addButton(b, i);
    // With 2 columns, item 3 lands in row 1, column 1.
    grid_->addWidget(b, i / columns, i % columns);
  }
}

QStringList TRadioGroup::Items() const {
  QStringList out;
  for (int i = 0; i < Count(); ++i) out << group_->button(i)->text();
  return out;
}

int TRadioGroup::Count() const { return static_cast<int>(group_->buttons().size()); }

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < Count()) {
    group_->button(index)->setChecked(true);
    return;
  }
  // An exclusive group cannot uncheck its last checked button directly.
  group_->setExclusive(false);
  for (QAbstractButton* b : group_->buttons()) b->setChecked(false);
  group_->setExclusive(true);
}
