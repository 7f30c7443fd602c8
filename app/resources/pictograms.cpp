#include "app/resources/pictograms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace jv {
namespace {

constexpr ImageOwner kImageOwners[] = {
    {"LineTypeButton", 0, 5, 0, -1},  // image 6, the auxiliary line, is drawn at run time
    {"DotButton", 0, 2, 0, -1},
    {"ColorButton", 0, 16, 0, -1},  // 0 automatic, then the sixteen drawing colours
    {"ArrowButton", 0, 7, 1, -1},
    {"DimRoundButton", 23, 27, 23, -1},
    {"TextSlantButton", 7, 8, 7, 8},
    {"AutoPointCancelButton", 8, 9, 8, 9},
    {"LayerNextShowButton", 15, 16, 15, 16},
    {"CopySwitchButton", 20, 21, 20, 21},
    {"DimCenterButton", 21, 22, 21, 22},
    {"LayerTab", 0, 1, 1, -1},  // 1 visible, 0 hidden
};

const ImageOwner* FindOwner(std::string_view name) {
  for (const ImageOwner& o : kImageOwners) {
    if (name == o.name) return &o;
  }
  return nullptr;
}

// File stem of an owner: its name without the word "Button".
std::string Stem(std::string_view owner) {
  constexpr std::string_view kButton = "Button";
  if (owner.size() > kButton.size() && owner.ends_with(kButton)) owner.remove_suffix(kButton.size());
  return std::string(owner);
}

struct ImageRef {
  std::string owner;
  int image;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Menu items that choose one image of their button.
std::optional<ImageRef> MenuItemImage(std::string_view item) {
  auto numberAfter = [&](std::string_view prefix) -> std::optional<int> {
    if (!item.starts_with(prefix)) return std::nullopt;
    std::string_view rest = item.substr(prefix.size());
    int n = 0;
    auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (ec != std::errc() || p != rest.data() + rest.size()) return std::nullopt;
    return n;
  };
  if (auto n = numberAfter("LineTypeItem")) return ImageRef{"LineTypeButton", *n - 1};
  if (auto n = numberAfter("DotItem")) return ImageRef{"DotButton", *n - 1};
  if (auto n = numberAfter("ArrowItem")) return ImageRef{"ArrowButton", *n};
  if (item == "ColorItem") return ImageRef{"ColorButton", 0};
  if (item.size() == 10 && item.starts_with("ColorItem") && HexDigit(item[9]) >= 0)
    return ImageRef{"ColorButton", HexDigit(item[9]) + 1};
  // The decimals menu: its first item and the four the form left unnamed.
  if (item == "DimRoundItem0") return ImageRef{"DimRoundButton", 23};
  if (auto n = numberAfter("MenuItem"); n && *n >= 2 && *n <= 5) return ImageRef{"DimRoundButton", 22 + *n};
  return std::nullopt;
}

// Each picture drawn once per size for the whole program: many buttons and
// menu items show the same picture, and every start drew them all anew.
// Images, not pixmaps: they may outlive the application object.
std::map<std::pair<QString, int>, QImage>& DrawnPictures() {
  static std::map<std::pair<QString, int>, QImage> drawn;
  return drawn;
}

QPixmap Render(const QString& path, int size) {
  auto [at, fresh] = DrawnPictures().try_emplace({path, size});
  if (fresh) {
    QSvgRenderer svg(path);
    if (svg.isValid()) {
      QSize box = svg.defaultSize();
      box.scale(size, size, Qt::KeepAspectRatio);
      QPixmap pm(box);
      pm.fill(Qt::transparent);
      QPainter p(&pm);
      p.setRenderHint(QPainter::Antialiasing);
      svg.render(&p, QRectF(QPointF(0, 0), QSizeF(box)));
      p.end();
      at->second = pm.toImage();
    }
  }
  return at->second.isNull() ? QPixmap() : QPixmap::fromImage(at->second);
}

// The size a picture is drawn at by its own measure, read once per file.
QSize DefaultSize(const QString& path) {
  static std::map<QString, QSize> sizes;
  auto found = sizes.find(path);
  if (found == sizes.end()) found = sizes.emplace(path, QSvgRenderer(path).defaultSize()).first;
  return found->second;
}

// The disabled, active and selected looks come from the style, as for an
// icon made of pixmaps.
QPixmap Styled(const QPixmap& pm, QIcon::Mode mode) {
  if (mode == QIcon::Normal) return pm;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return pm;
  QStyleOption option;
  option.palette = QApplication::palette();
  const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, pm, &option);
  return styled.isNull() ? pm : styled;
}

// An icon engine that paints the pixmap its subclass makes for a size,
// centred in the rectangle.
class CentredIconEngine : public QIconEngine {
 public:
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
    return pixmap(size, mode, state);
  }

  // `size` in device pixels: QIcon asks for the size times the screen's
  // pixel ratio and marks the ratio on the pixmap itself.
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap pm = pixmap(rect.size() * ratio, mode, state);
    if (pm.isNull()) return;
    pm.setDevicePixelRatio(ratio);
    const QSize shown = (QSizeF(pm.size()) / ratio).toSize();
    painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                      (rect.height() - shown.height()) / 2),
                              shown),
                        pm);
  }
};

// An icon drawn from its SVG pictures only when a size of it is shown: the
// main window has hundreds of buttons and menu items, and drawing all their
// pictures up front was a good part of the program's start.
class PictogramEngine final : public CentredIconEngine {
 public:
  explicit PictogramEngine(const QString& off) { paths_[QIcon::Off] = off; }

  void SetOn(const QString& on) { paths_[QIcon::On] = on; }

  QIconEngine* clone() const override { return new PictogramEngine(*this); }
  QString key() const override { return QStringLiteral("jv-pictogram"); }
  bool isNull() override { return paths_[QIcon::Off].isEmpty(); }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State state) override {
    QSize box = DefaultSize(PathOf(state));
    if (box.isEmpty()) return {};
    box.scale(std::min(size.width(), size.height()), std::min(size.width(), size.height()), Qt::KeepAspectRatio);
    return box;
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const auto key = std::make_tuple(size.width(), size.height(), static_cast<int>(mode), static_cast<int>(state));
    if (auto cached = pixmaps_.find(key); cached != pixmaps_.end()) return cached->second;
    QPixmap pm = Render(PathOf(state), std::min(size.width(), size.height()));
    if (!pm.isNull()) pm = Styled(pm, mode);
    pixmaps_.emplace(key, pm);
    return pm;
  }

 private:
  const QString& PathOf(QIcon::State state) const {
    return paths_[state].isEmpty() ? paths_[QIcon::Off] : paths_[state];
  }

  std::array<QString, 2> paths_;  // by QIcon::State: Off, On
  std::map<std::tuple<int, int, int, int>, QPixmap> pixmaps_;
};

// Image slots whose picture the program draws at run time.
struct RuntimeSlot {
  const char* owner;
  int image;
};
constexpr RuntimeSlot kRuntimeSlots[] = {
    {"LineTypeButton", 6},  // the auxiliary line, in the settings' colour
};

bool IsRuntimeSlot(std::string_view owner, int image) {
  for (const RuntimeSlot& s : kRuntimeSlots)
    if (owner == s.owner && image == s.image) return true;
  return false;
}

// Images, not pixmaps: they may outlive the application object.
std::map<std::pair<std::string, int>, QImage>& RuntimePictures() {
  static std::map<std::pair<std::string, int>, QImage> pictures;
  return pictures;
}

// The icon of a run-time slot looks its picture up when it is painted, so
// buttons and menu items made before the picture show it too.
class RuntimePictureEngine final : public CentredIconEngine {
 public:
  RuntimePictureEngine(std::string owner, int image) : slot_(std::move(owner), image) {}

  QIconEngine* clone() const override { return new RuntimePictureEngine(*this); }
  QString key() const override { return QStringLiteral("jv-runtime-picture"); }
  bool isNull() override { return false; }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const QPixmap pm = Picture();
    return pm.isNull() ? QSize() : pm.size().scaled(size, Qt::KeepAspectRatio).boundedTo(pm.size());
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    const QPixmap pm = Picture();
    if (pm.isNull()) return {};
    const QSize shown = pm.size().scaled(size, Qt::KeepAspectRatio).boundedTo(pm.size());
    return Styled(shown == pm.size() ? pm : pm.scaled(shown, Qt::KeepAspectRatio), mode);
  }

 private:
  QPixmap Picture() const {
    const auto& pictures = RuntimePictures();
    const auto found = pictures.find(slot_);
    return found == pictures.end() ? QPixmap() : QPixmap::fromImage(found->second);
  }

  std::pair<std::string, int> slot_;
};

}  // namespace

std::span<const ImageOwner> ImageOwners() { return kImageOwners; }

QString PictogramPath(std::string_view owner, int image) {
  std::string stem = Stem(owner);
  if (const ImageOwner* o = FindOwner(owner)) {
    if (image < o->first || image > o->last) return {};
    stem += "-" + std::to_string(image);
  } else if (image != 0) {
    return {};
  }
  const QString path = QStringLiteral(":/pictograms/") + QString::fromStdString(stem) + QStringLiteral(".svg");
  return QFile::exists(path) ? path : QString();
}

QPixmap PictogramPixmap(std::string_view owner, int image, int size) {
  const QString path = PictogramPath(owner, image);
  return path.isEmpty() ? QPixmap() : Render(path, size);
}

void DrawAllPictograms(std::span<const int> sizes) {
  const QStringList files = QDir(QStringLiteral(":/pictograms")).entryList({QStringLiteral("*.svg")}, QDir::Files);
  for (const QString& file : files) {
    for (int size : sizes) Render(QStringLiteral(":/pictograms/") + file, size);
  }
}

QIcon PictogramIcon(std::string_view owner, int image) {
  const QString path = PictogramPath(owner, image);
  if (!path.isEmpty()) return QIcon(new PictogramEngine(path));
  if (IsRuntimeSlot(owner, image)) return QIcon(new RuntimePictureEngine(std::string(owner), image));
  return QIcon();
}

void SetRuntimePicture(std::string_view owner, int image, const QImage& picture) {
  if (IsRuntimeSlot(owner, image)) RuntimePictures()[{std::string(owner), image}] = picture;
}

QIcon ButtonIcon(std::string_view name) {
  if (std::optional<ImageRef> ref = MenuItemImage(name)) return PictogramIcon(ref->owner, ref->image);
  const ImageOwner* o = FindOwner(name);
  if (!o) return PictogramIcon(name, 0);
  const QString path = PictogramPath(name, o->initial);
  if (path.isEmpty()) return QIcon();
  auto* engine = new PictogramEngine(path);
  if (o->pressed >= 0) engine->SetOn(PictogramPath(name, o->pressed));
  return QIcon(engine);
}

void ShowImage(QAbstractButton* button, int image) {
  button->setIcon(PictogramIcon(button->objectName().toStdString(), image));
  button->setProperty("imageIndex", image);
}

}  // namespace jv
