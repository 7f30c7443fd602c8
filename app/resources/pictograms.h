#pragma once
// The pictograms of the main window's buttons, menu items and image slots.
// A picture is found by the object name of its owner and the image index the
// owner shows; buttons with one picture use image 0. Several owners use the
// same index for different pictures, so the owner always takes part.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <span>
#include <string_view>

class QAbstractButton;

namespace jv {

// An owner that shows one of several pictures, chosen by an image index.
struct ImageOwner {
  const char* name;  // object name: "LineTypeButton", "LayerTab", ...
  int first, last;   // the image indices it has pictures for
  int initial;       // the image it shows when the window is made
  int pressed;       // a two-state button's image while pressed, else -1
};

// Every owner with more than one picture.
std::span<const ImageOwner> ImageOwners();

// Resource path of the picture, or an empty string when there is none.
QString PictogramPath(std::string_view owner, int image = 0);

// The picture drawn at size x size pixels (its own proportions kept); a null
// pixmap when there is none.
QPixmap PictogramPixmap(std::string_view owner, int image, int size);

// Draws every picture at each of the sizes now; icons shown later at those
// sizes take the drawn ones. For a start that makes many windows after it
// (the probe's server of test rows).
void DrawAllPictograms(std::span<const int> sizes);

// The icon of one image of an owner; a null icon when there is none (a
// run-time slot's icon is never null: it shows its picture once set).
QIcon PictogramIcon(std::string_view owner, int image = 0);

// The icon a button or menu item starts with: its initial image, and for a
// two-state button its pressed picture as the icon's On state. Menu items
// that choose an image of their button (LineTypeItem3, ColorItemA, ...)
// show that image.
QIcon ButtonIcon(std::string_view name);

// The picture of an image slot the program draws at run time (the line-type
// button's image 6, the auxiliary line); icons of that slot, also those made
// before, show it. Other slots are left alone.
void SetRuntimePicture(std::string_view owner, int image, const QImage& picture);

// Gives the button the picture of the image index and keeps the index in
// its "imageIndex" property.
void ShowImage(QAbstractButton* button, int image);

}  // namespace jv
