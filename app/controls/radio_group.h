#pragma once
// A titled group of radio buttons laid out in columns, chosen by index.
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

class TRadioGroup : public QGroupBox {
 public:
  explicit TRadioGroup(QWidget* parent = nullptr);

  // Replaces the items; they fill the columns row by row.
  void SetItems(const QStringList& items, int columns = 1);
  QStringList Items() const;
  int Count() const;
  // -1 when no item is chosen.
  int ItemIndex() const;
  // An index outside the items chooses none.
  void SetItemIndex(int index);

 private:
  QButtonGroup* group_;
  QGridLayout* grid_;
};
