// The layer tabs of the current page, the layer menu and the layer buttons
// of the key bar.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <string>
#include <string_view>
#include <utility>

#include "app/controls/input_query.h"
#include "app/main/main_form.h"
#include "app/settings/field_refusal.h"
#include "app/resources/pictograms.h"
#include "core/model/pages_layers.h"
#include "core/model/undo_history.h"
#include "core/window/draw_form.h"
#include "core/window/user_notes.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"
#include "platform/ui/tab_strip.h"
#include "platform/ui/ui_services.h"

namespace {

constexpr int kNewLayerPrompt = 0x0401;
constexpr int kLastLayerText = 0x0402;
constexpr int kDeleteQuestion = 0x0403;
constexpr int kCopyQuestion = 0x0404;
constexpr int kRenamePrompt = 0x0405;
constexpr int kCopyNameShortened = 0x0408;

// A tab shows at most this many characters of its layer's name: the tab
// bar measures and elides the whole text of every tab at each layout, and
// a drawing may name a layer by megabytes.
constexpr size_t kTabTextChars = 256;

QString TabText(const std::string& name) {
  const std::string_view shown = jv::Cp932Prefix(name, kTabTextChars);
  QString text = jv::QStringFromCp932(shown);
  if (shown.size() < name.size()) text += QChar(0x2026);
  return text;
}

// A tab's visibility mark: image 1 visible, 0 hidden (kept as the tab's data).
void SetTabImage(jv::TabStrip* bar, int tab, int image) {
  if (!bar || tab < 0 || tab >= bar->count()) return;
  bar->setTabData(tab, image);
  bar->setTabIcon(tab, jv::PictogramIcon("LayerTab", image));
}

bool NextShowDown(const TMainForm& m) {
  const QToolButton* b = m.CommandButton(QStringLiteral("LayerNextShowButton"));
  return b && b->isChecked();
}

std::vector<jv::tgLayer>* CurrentLayers() {
  if (!DrawForm) return nullptr;
  jv::Drawing& d = DrawForm->drawing;
  if (d.CurrentPage < 0 || d.CurrentPage >= static_cast<int>(d.Pages.size())) return nullptr;
  return &d.Pages[d.CurrentPage].Layers;
}

// Layer changes that the history does not record end in the same way.
void AfterLayerChange(TMainForm& m) {
  m.RefreshLayerTabs();
  DrawForm->RedrawAll(false);
  jv::ClearUndoHistory(DrawForm->drawing);
  DrawForm->ExecuteCommand(-1);
}

// Mouse presses and releases on the tab strip. Left presses go on to the
// tab bar as well, so that tabs can still be dragged.
class LayerTabFilter : public QObject {
 public:
  explicit LayerTabFilter(TMainForm& m) : QObject(&m), m_(m) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* bar = qobject_cast<jv::TabStrip*>(watched);
    if (!bar) return false;
    if (event->type() == QEvent::MouseButtonPress) {
      auto* e = static_cast<QMouseEvent*>(event);
      m_.LayerTabMouseDown(bar->tabAt(e->position().toPoint()), e->button());
      return e->button() != Qt::LeftButton;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      auto* e = static_cast<QMouseEvent*>(event);
      if (m_.LayerTabMouseUp(e->button()) && m_.LayerPopupMenu) m_.LayerPopupMenu->popup(QCursor::pos());
      return e->button() != Qt::LeftButton;
    }
    return false;
  }

 private:
  TMainForm& m_;
};

}  // namespace

void TMainForm::RefreshLayerTabs() {
  auto* layers = CurrentLayers();
  if (!LayerTabBar || !layers) return;
  const QSignalBlocker block(LayerTabBar);
  // The strip measures and places its tabs once after the changes, so the
  // whole page is rebuilt in one pass however many layers it holds.
  const int count = static_cast<int>(layers->size());
  while (LayerTabBar->count() > count) LayerTabBar->removeTab(LayerTabBar->count() - 1);
  const QIcon icons[2] = {jv::PictogramIcon("LayerTab", 0), jv::PictogramIcon("LayerTab", 1)};
  for (int k = 0; k < count; ++k) {
    const int image = (*layers)[k].LayerVisible ? 1 : 0;
    const QString text = TabText((*layers)[k].LayerName);
    if (k == LayerTabBar->count()) {
      LayerTabBar->insertTab(k, icons[image], text);
    } else {
      LayerTabBar->setTabText(k, text);
      if (LayerTabBar->tabData(k) == QVariant(image)) continue;
      LayerTabBar->setTabIcon(k, icons[image]);
    }
    LayerTabBar->setTabData(k, image);
  }
  LayerTabBar->setCurrentIndex(DrawForm->drawing.CurrentLayer);
}

void TMainForm::LayerTabMouseDown(int tab, Qt::MouseButton button) {
  LayerPressTab = tab;
  if (!DrawForm) return;
  jv::Drawing& d = DrawForm->drawing;
  // Remembered on every press, so that a release never acts on the layer
  // of an earlier press.
  LayerPreviousLayer = d.CurrentLayer;
  auto* layers = CurrentLayers();
  if (tab < 0 || !layers || tab >= static_cast<int>(layers->size())) return;
  if (tab == d.CurrentLayer) return;
  if (button == Qt::RightButton || button == Qt::MiddleButton) {
    const bool visible = !(*layers)[tab].LayerVisible;
    jv::SetLayerVisible(d, tab, visible);
    SetTabImage(LayerTabBar, tab, visible ? 1 : 0);
  } else if (button == Qt::LeftButton) {
    if (!NextShowDown(*this)) jv::SetLayerVisible(d, LayerPreviousLayer, false);
    d.CurrentLayer = static_cast<int16_t>(tab);
    jv::SetLayerVisible(d, tab, true);
  }
  DrawForm->RedrawAll(true);
}

bool TMainForm::LayerTabMouseUp(Qt::MouseButton button) {
  if (!DrawForm) return false;
  const int current = DrawForm->drawing.CurrentLayer;
  const int tab = LayerPressTab;
  if (button != Qt::RightButton || (tab >= 0 && tab != current)) {
    if (!NextShowDown(*this) && current != LayerPreviousLayer) SetTabImage(LayerTabBar, LayerPreviousLayer, 0);
    SetTabImage(LayerTabBar, current, 1);
    if (LayerTabBar) {
      const QSignalBlocker block(LayerTabBar);
      LayerTabBar->setCurrentIndex(current);
    }
    return false;
  }
  return true;
}

void TMainForm::LayerAddItemClick() {
  if (!DrawForm) return;
  std::string name = "Layer" + std::to_string(jv::LayerCount(DrawForm->drawing));
  if (!jv::InputQueryNear(MessageCaption, TextById(kNewLayerPrompt), name, jv::NameFitsDrawing)) return;
  DrawForm->drawing.CurrentLayer = static_cast<int16_t>(jv::AddLayer(DrawForm->drawing, name));
  AfterLayerChange(*this);
}

void TMainForm::LayerDelItemClick() {
  if (!DrawForm) return;
  jv::Drawing& d = DrawForm->drawing;
  if (jv::LayerCount(d) <= 1) {
    jv::Ui().MessageBox(TextById(kLastLayerText), MessageCaption, jv::MessageIcon::Stop, jv::MessageButtons::Ok);
    return;
  }
  if (jv::Ui().MessageBox(TextById(kDeleteQuestion), MessageCaption, jv::MessageIcon::Question,
                          jv::MessageButtons::OkCancel) != jv::MessageResult::Ok)
    return;
  const bool deleted = jv::DeleteLayer(d, d.CurrentLayer) == 1;
  jv::ShowUserNotes(d.Notes);
  d.Notes.clear();
  if (!deleted) return;
  AfterLayerChange(*this);
}

void TMainForm::LayerCopyItemClick() {
  if (!DrawForm) return;
  if (jv::Ui().MessageBox(TextById(kCopyQuestion), kSystemMessageCaption, jv::MessageIcon::Question,
                          jv::MessageButtons::OkCancel) != jv::MessageResult::Ok)
    return;
  const bool shortened = jv::CopyLayer(DrawForm->drawing);
  AfterLayerChange(*this);
  if (shortened)
    jv::Ui().MessageBox(TextById(kCopyNameShortened), MessageCaption, jv::MessageIcon::Exclamation,
                        jv::MessageButtons::Ok);
}

void TMainForm::LayerRenItemClick() {
  auto* layers = CurrentLayers();
  if (!layers) return;
  const int current = DrawForm->drawing.CurrentLayer;
  if (current < 0 || current >= static_cast<int>(layers->size())) return;
  std::string name = (*layers)[current].LayerName;
  if (!jv::InputQueryNear(MessageCaption, TextById(kRenamePrompt), name, jv::NameFitsDrawing)) return;
  // A new name is a change of the drawing: exit and new ask before it is lost.
  if ((*layers)[current].LayerName != name) DrawForm->drawing.Modified = true;
  (*layers)[current].LayerName = name;
  if (LayerTabBar) {
    LayerTabBar->setTabText(current, TabText(name));
    // A longer name must not push the tab under the scroll arrows.
    LayerTabBar->ensureVisible(current);
  }
}

void TMainForm::LayerTabTabOrderChange(int from, int to) {
  if (!DrawForm) return;
  // The tab bar has already moved the tab; the model follows and renumbers
  // the elements' layers (which empties the undo history).
  const bool moved = jv::MoveLayer(DrawForm->drawing, from, to);
  jv::ShowUserNotes(DrawForm->drawing.Notes);
  DrawForm->drawing.Notes.clear();
  if (!moved) {
    RefreshLayerTabs();
    return;
  }
  // The pressed tab and the layer current before the press follow their
  // layers to their new places, for the release that ends the drag.
  auto follow = [from, to](int k) {
    if (k == from) return to;
    if (from < to && k > from && k <= to) return k - 1;
    if (to < from && k >= to && k < from) return k + 1;
    return k;
  };
  LayerPressTab = follow(LayerPressTab);
  LayerPreviousLayer = follow(LayerPreviousLayer);
  if (LayerTabBar) {
    const QSignalBlocker block(LayerTabBar);
    LayerTabBar->setCurrentIndex(DrawForm->drawing.CurrentLayer);
  }
  DrawForm->RedrawAll(false);
}

void TMainForm::LayerAllShowButtonClick() {
  auto* layers = CurrentLayers();
  if (!layers) return;
  for (auto& l : *layers) l.LayerVisible = 1;
  DrawForm->RedrawAll(false);
  RefreshLayerTabs();
  DrawForm->setFocus();
}

void TMainForm::LayerAllNotShowButtonClick() {
  auto* layers = CurrentLayers();
  if (!layers) return;
  for (auto& l : *layers) l.LayerVisible = 0;
  jv::SetLayerVisible(DrawForm->drawing, DrawForm->drawing.CurrentLayer, true);
  DrawForm->RedrawAll(false);
  RefreshLayerTabs();
  DrawForm->setFocus();
}

void TMainForm::ConnectLayerTabs() {
  if (!LayerTabBar) return;
  LayerTabBar->setMovable(true);
  LayerTabBar->setContextMenuPolicy(Qt::NoContextMenu);
  LayerPopupMenu = new QMenu(this);
  LayerPopupMenu->setObjectName(QStringLiteral("LayerPopupMenu"));
  const std::pair<const char*, void (TMainForm::*)()> items[] = {
      {"LayerAddItem", &TMainForm::LayerAddItemClick}, {"LayerDelItem", &TMainForm::LayerDelItemClick},
      {"LayerCopyItem", &TMainForm::LayerCopyItemClick}, {"LayerRenItem", &TMainForm::LayerRenItemClick}};
  for (auto [name, slot] : items) {
    for (QAction* a : LayerTabBar->actions()) {
      if (a->objectName() != QLatin1String(name)) continue;
      LayerPopupMenu->addAction(a);
      connect(a, &QAction::triggered, this, [this, slot = slot] { (this->*slot)(); });
    }
  }
  LayerTabBar->installEventFilter(new LayerTabFilter(*this));
  connect(LayerTabBar, &jv::TabStrip::tabMoved, this, [this](int from, int to) { LayerTabTabOrderChange(from, to); });
  if (auto* b = CommandButton(QStringLiteral("LayerAllShowlButton")))
    connect(b, &QToolButton::clicked, this, [this] { LayerAllShowButtonClick(); });
  if (auto* b = CommandButton(QStringLiteral("LayerAllNotShowButton")))
    connect(b, &QToolButton::clicked, this, [this] { LayerAllNotShowButtonClick(); });
  if (auto* b = CommandButton(QStringLiteral("LayerNextShowButton"))) b->setCheckable(true);
  if (auto* b = CommandButton(QStringLiteral("BackLayerColorButton"))) {
    b->setCheckable(true);
    connect(b, &QToolButton::clicked, this, [] {
      if (DrawForm) DrawForm->RedrawAll(true);
    });
  }
}
