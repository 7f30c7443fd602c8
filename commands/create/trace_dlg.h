#pragma once
// The raster trace dialog: opens a bitmap or JPEG image, turns it into a
// black-and-white contour image at a chosen grey level and sends the traced
// lines, arcs and circles to the drawing. One object lives for the whole
// run; each showing keeps the image, level and views of the last.
#include <QDialog>
#include <QImage>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTimer;
class QToolButton;

// The busy animation that runs while a send works.
class TraceAnimator : public QWidget {
 public:
  explicit TraceAnimator(QWidget* parent = nullptr);
  void Start();
  void Stop();
  bool Running() const;
  int Frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QTimer* timer_;
  int frame_ = 0;
};

class TTraceDlg : public QDialog {
 public:
  explicit TTraceDlg(QWidget* parent = nullptr);

  QScrollArea* ScrollBox;
  QLabel* OriginalView;
  QLabel* VectorView;
  QWidget* StatusBarPro1;
  QPushButton* OpenButton;
  QSpinBox* RzSpinner;
  QSlider* RzTrackBar1;
  QToolButton* RasterButton;
  QToolButton* ContButton;
  QToolButton* LineButton;
  QPushButton* SendButton;
  TraceAnimator* RzAnimator;
  QPushButton* CloseButton;

  void FormCreate();
  void FormShow();
  void FormResize();
  void OpenButtonClick();
  void RasterButtonClick(QAbstractButton* sender);
  void RzSpinnerChange();
  void RzTrackBar1Change();
  void SendButtonClick();
  void MakeContourImage();

  // The opened image and the contour image that is traced (24-bit RGB).
  const QImage& SourceImage() const { return source_; }
  const QImage& ContourImage() const { return contour_; }

  static int PixelGrey(const QImage& image, int x, int y);
  static int MeanGrey(QImage& image);
  // The spinner's level, or for 0 the image's mean grey.
  static int BoundaryLevel(int spinnerValue, QImage& image);
  static void BinariseLines(int level, QImage& image);
  static void BinariseContour(int level, QImage& image);
  static void HollowInterior(QImage& image);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void reject() override;

 private:
  void ShowContourView(bool contour);
  void SetImages(const QImage& source, const QImage& contour);

  QWidget* canvas_;
  QButtonGroup* viewButtons_;
  QImage source_;
  QImage contour_;
  bool sending_ = false;
};
