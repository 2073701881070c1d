/*
 * Paints the file list's row icons in code rather than loading images. Each entry of kLooks pairs
 * a fill colour with a white glyph; DrawIcon paints a filled circle with a darker outline and then
 * the glyph on a 16-unit grid scaled to the pixel size. DrawRowIcons makes one QIcon per entry
 * with 16- and 32-pixel versions. The position in kLooks is the icon number a row carries, so the
 * entries' order must match the numbers the analysis chooses.
 */
#include "window/MainFormRowIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace mv {
namespace {

enum class Glyph { Cross, Question, Note, Picture, Check };

struct IconLook {
  QColor fill;
  Glyph glyph;
};

// One entry per icon number; the array is sized by kRowIconCount, so any unlisted entry would be
// value-initialized.
const IconLook kLooks[kRowIconCount] = {
    {QColor(0xC6, 0x28, 0x28), Glyph::Cross},     // 0 nothing plays
    {QColor(0x8A, 0x8F, 0x98), Glyph::Question},  // 1 unknown
    {QColor(0xE0, 0x8A, 0x00), Glyph::Note},      // 2 only the sound plays
    {QColor(0xE0, 0x8A, 0x00), Glyph::Picture},   // 3 only the picture plays
    {QColor(0x2E, 0x8B, 0x3E), Glyph::Note},      // 4 sound-only file that plays
    {QColor(0x2E, 0x8B, 0x3E), Glyph::Check},     // 5 everything plays
};

// Draws on a 16 x 16 grid; the painter is scaled for larger sizes.
void DrawGlyph(QPainter& p, Glyph glyph) {
  // The default stroke is 1.8 grid units wide with round caps and joins; at 32 pixels the scale
  // makes it 3.6 pixels.
  QPen pen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  switch (glyph) {
    case Glyph::Cross:
      p.drawLine(QPointF(5.2, 5.2), QPointF(10.8, 10.8));
      p.drawLine(QPointF(10.8, 5.2), QPointF(5.2, 10.8));
      break;
    case Glyph::Check:
      p.drawPolyline(QPolygonF({QPointF(4.6, 8.4), QPointF(7.0, 10.8), QPointF(11.4, 5.4)}));
      break;
    case Glyph::Question: {
      QPainterPath hook;
      hook.moveTo(5.8, 6.2);
      hook.cubicTo(5.8, 3.8, 10.2, 3.8, 10.2, 6.2);
      hook.cubicTo(10.2, 7.8, 8.0, 7.8, 8.0, 9.6);
      p.drawPath(hook);
      // The dot under the hook is filled without an outline.
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(8.0, 11.9), 1.0, 1.0);
      break;
    }
    case Glyph::Note:
      // The note's stem is thinner than the default stroke and has flat ends.
      p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(QPointF(9.6, 4.0), QPointF(9.6, 10.6));
      p.drawLine(QPointF(9.6, 4.2), QPointF(11.8, 5.6));
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(7.9, 10.8), 2.1, 1.6);
      break;
    case Glyph::Picture:
      p.setPen(QPen(Qt::white, 1.3));
      p.drawRoundedRect(QRectF(4.2, 5.0, 7.6, 6.0), 1.0, 1.0);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      // A filled triangle sits inside the rounded frame.
      p.drawPolygon(QPolygonF({QPointF(7.0, 6.6), QPointF(9.6, 8.0), QPointF(7.0, 9.4)}));
      break;
  }
}

QPixmap DrawIcon(const IconLook& look, int size) {
  QPixmap pixmap(size, size);
  // A transparent start lets the corners outside the circle show the list's background.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // For 32 pixels the factor is 2, so the circle's 1..15 grid span becomes pixels 2..30.
  p.scale(size / 16.0, size / 16.0);
  // darker(125) divides the fill's brightness by 1.25 for the outline.
  p.setPen(QPen(look.fill.darker(125), 0.8));
  p.setBrush(look.fill);
  p.drawEllipse(QRectF(1.0, 1.0, 14.0, 14.0));
  DrawGlyph(p, look.glyph);
  return pixmap;
}

}  // namespace

std::vector<QIcon> DrawRowIcons() {
  std::vector<QIcon> icons;
  for (const IconLook& look : kLooks) {
    QIcon icon;
    // Both sizes go into one QIcon, which picks the closer pixmap for the size it is drawn at.
    icon.addPixmap(DrawIcon(look, 16));
    icon.addPixmap(DrawIcon(look, 32));
    icons.push_back(icon);
  }
  return icons;
}

}  // namespace mv
