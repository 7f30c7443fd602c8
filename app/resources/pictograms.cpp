#include "app/resources/pictograms.h"

#include <QAbstractButton>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace jv {
namespace {

constexpr ImageOwner kImageOwners[] = {
    {"LineTypeButton", 0, 5, 0, -1},  // image 6, the auxiliary line, is drawn by the pen code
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

QPixmap Render(const QString& path, int size, qreal scale) {
  QSvgRenderer svg(path);
  if (!svg.isValid()) return {};
  QSize box = svg.defaultSize();
  box.scale(size, size, Qt::KeepAspectRatio);
  QPixmap pm(box * scale);
  pm.setDevicePixelRatio(scale);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  svg.render(&p, QRectF(QPointF(0, 0), QSizeF(box)));
  return pm;
}

void AddImages(QIcon& icon, const QString& path, QIcon::State state) {
  // Sharp at the tool bars' 24 pixels and on screens that double them.
  for (qreal scale : {1.0, 2.0}) {
    QPixmap pm = Render(path, 24, scale);
    if (!pm.isNull()) icon.addPixmap(pm, QIcon::Normal, state);
  }
}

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
  return path.isEmpty() ? QPixmap() : Render(path, size, 1.0);
}

QIcon PictogramIcon(std::string_view owner, int image) {
  const QString path = PictogramPath(owner, image);
  QIcon icon;
  if (!path.isEmpty()) AddImages(icon, path, QIcon::Off);
  return icon;
}

QIcon ButtonIcon(std::string_view name) {
  if (std::optional<ImageRef> ref = MenuItemImage(name)) return PictogramIcon(ref->owner, ref->image);
  const ImageOwner* o = FindOwner(name);
  if (!o) return PictogramIcon(name, 0);
  QIcon icon = PictogramIcon(name, o->initial);
  if (o->pressed >= 0) {
    const QString pressed = PictogramPath(name, o->pressed);
    if (!pressed.isEmpty()) AddImages(icon, pressed, QIcon::On);
  }
  return icon;
}

void ShowImage(QAbstractButton* button, int image) {
  button->setIcon(PictogramIcon(button->objectName().toStdString(), image));
  button->setProperty("imageIndex", image);
}

}  // namespace jv
