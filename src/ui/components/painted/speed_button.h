#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "ui/components/painted/speed_button_layout.h"
#include "ui/components/persistence/ini_save.h"
#include "ui/components/persistence/own_ini_entry.h"

namespace sheetline {

// The large picture button of the machine panels: a push button, or a toggle that stays
// down within its group. Its picture is a strip of up to four images (up, disabled,
// down, held), a resource by name or a file by path; the one chosen is remembered in
// its ini file, and with AllowEdit the operator picks another with Ctrl + right click.
class TvSpeedButton : public QWidget, public TPersisting {
  Q_OBJECT
  Q_PROPERTY(bool AllowAllUp READ GetAllowAllUp WRITE SetAllowAllUp)
  Q_PROPERTY(int GroupIndex READ GetGroupIndex WRITE SetGroupIndex)
  Q_PROPERTY(bool Down READ GetDown WRITE SetDown)
  Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)
  Q_PROPERTY(int Margin MEMBER Margin)
  Q_PROPERTY(int Spacing MEMBER Spacing)
  Q_PROPERTY(int NumGlyphs READ GetNumGlyphs WRITE SetNumGlyphs)
  Q_PROPERTY(bool NormalButton MEMBER NormalButton)
  Q_PROPERTY(bool AllowEdit MEMBER AllowEdit)
  Q_PROPERTY(QString BitFileName READ GetBitFileName WRITE SetBitFileName)
  Q_PROPERTY(QString IniName MEMBER IniName)
  Q_PROPERTY(QString IniSection MEMBER IniSection)

 public:
  enum class TState { Up, Disabled, Down, Held };
  // "None": the parent's colour.
  static constexpr unsigned kNoColor = 0x1FFFFFFF;

  explicit TvSpeedButton(QWidget* parent = nullptr);

  bool GetAllowAllUp() const { return AllowAllUp; }
  void SetAllowAllUp(bool allow);
  int GetGroupIndex() const { return GroupIndex; }
  void SetGroupIndex(int group);
  bool GetDown() const { return Down; }
  void SetDown(bool down);
  QString GetCaption() const { return Caption; }
  void SetCaption(const QString& caption);
  int GetNumGlyphs() const { return NumGlyphs; }
  void SetNumGlyphs(int count);
  QString GetBitFileName() const { return BitFileName; }
  // Loads the picture (a path when the text has a ".", else a resource name) and
  // remembers it; a picture that can't be loaded is reported and the old one kept.
  void SetBitFileName(const QString& name);

  TState GetState() const { return State; }
  // The entry that remembers the picture.
  TOwnIniEntry Entry() const { return {IniName, IniSection, objectName()}; }
  // The window has been read: the remembered picture is loaded.
  void Loaded() override;

  int Margin = -1;
  int Spacing = 4;
  unsigned BkColor = kNoColor;
  bool NormalButton = false;
  bool AllowEdit = false;
  TButtonLayout Layout = TButtonLayout::GlyphLeft;
  QString IniName;
  QString IniSection = QStringLiteral("Buttons");
  std::function<void(TvSpeedButton* sender)> OnClick;
  std::function<void(TvSpeedButton* sender)> OnDblClick;
  // The left button pressed on it, before it is released (and perhaps clicked).
  std::function<void(TvSpeedButton* sender)> OnMouseDown;
  // Asks for a picture file: (current file, folder to start in) -> chosen path or empty;
  // the file dialog unless replaced.
  std::function<QString(const QString& current, const QString& folder)> ChoosePictureFile = AskPictureFile;

 protected:
  static QString AskPictureFile(const QString& current, const QString& folder);
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool LoadPicture(const QString& name);
  void CutImages();
  void SetState(TState state);
  void Click();
  void ForEachInGroup(const std::function<void(TvSpeedButton&)>& each);
  void PaintFace(QPainter& painter);

  bool AllowAllUp = false;
  int GroupIndex = 0;
  bool Down = false;
  QString Caption;
  int NumGlyphs = 4;
  QString BitFileName;
  QImage Picture;
  // Up, disabled, down, held; transparent where the picture has its lower-left colour.
  std::array<QPixmap, 4> Images;
  TState State = TState::Up;
  bool Tracking = false;
  bool WindowRead = false;
};

}  // namespace sheetline
