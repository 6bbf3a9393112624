// The text format and colour commands of the main window.
#include "base/Assert.h"
#include "desktop/FileDialogs.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/Vorbel.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <QTextCharFormat>

namespace {

QIcon Swatch(const QColor& color)
{
    QPixmap pixmap(22, 22);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// A colour dialog opens on white rather than on black.
QColor DialogStartColor(const QColor& color)
{
    if (color.red() == 0 && color.green() == 0 && color.blue() == 0)
        return QColor(255, 255, 255, 255);
    return color;
}

// The positive whole number the text holds, or 0.
int PointSize(const QString& strText)
{
    bool bOk = false;
    const int nSize = strText.toInt(&bOk);
    return bOk && nSize > 0 ? nSize : 0;
}

} // namespace

bool Vorbel::mergeFormat(QTextCharFormat& format)
{
    format.setForeground(QBrush(textColor));
    if (!SAVRIC_CHECK(widget_))
        return false;
    return widget_->applyCharFormat(format);
}

void Vorbel::addStyle(QTextCharFormat& format) const
{
    if (!SAVRIC_CHECK(actionTextBold) || !SAVRIC_CHECK(actionTextItalic) || !SAVRIC_CHECK(actionTextUnderline))
        return;
    if (actionTextBold->isChecked())
        format.setFontWeight(600);
    format.setFontItalic(actionTextItalic->isChecked());
    format.setFontUnderline(actionTextUnderline->isChecked());
}

void Vorbel::textFamily(const QString& f)
{
    if (!SAVRIC_CHECK(comboSize))
        return;
    const int nSize = PointSize(comboSize->currentText());
    if (nSize == 0) {
        comboSize->setFocus();
        return;
    }
    QTextCharFormat format;
    format.setFontFamilies({f});
    format.setFontPointSize(nSize);
    addStyle(format);
    if (mergeFormat(format))
        widget_->setFocus();
}

// The family the font box shows; when the active node's family is not among
// the installed fonts the box shows none, and the node keeps its own.
QString Vorbel::currentFamily() const
{
    if (!SAVRIC_CHECK(comboFont))
        return QString();
    if (comboFont->currentIndex() < 0 || comboFont->currentText() == strShownFallback_)
        return strNodeFamily_;
    return comboFont->currentText();
}

void Vorbel::textSize(const QString& p)
{
    const int nSize = PointSize(p);
    if (nSize == 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(nSize);
    format.setFontFamilies({currentFamily()});
    addStyle(format);
    if (mergeFormat(format))
        widget_->setFocus();
}

void Vorbel::textStyle()
{
    textFamily(currentFamily());
    widget_->update();
}

// The colour dialogs are not modal. The colour is applied once, when the user
// chooses it with OK, as one undo step; Cancel changes nothing.
void Vorbel::openColorDialog(QColorDialog*& pDialog, const QColor& color, void (Vorbel::*pSelected)(const QColor&))
{
    if (!pDialog) {
        pDialog = new QColorDialog(this);
        connect(pDialog, &QColorDialog::colorSelected, this, pSelected);
    }
    pDialog->setCurrentColor(DialogStartColor(color));
    pDialog->show();
    pDialog->raise();
    pDialog->activateWindow();
}

void Vorbel::textColorClicked()
{
    openColorDialog(pTextColorDialog_, textColor, &Vorbel::textColorSelected);
}

void Vorbel::textColorSelected(const QColor& c)
{
    colorChanged(c);
    textFamily(currentFamily());
}

void Vorbel::colorChanged(const QColor& c)
{
    // A new icon lays out and repaints every tool bar holding the action:
    // moving between nodes of one colour must not cost that on every key.
    if (actionTextColor && (c != textColor || actionTextColor->icon().isNull()))
        actionTextColor->setIcon(Swatch(c));
    textColor = c;
}

void Vorbel::backgroundColorChanged()
{
    openColorDialog(pBackgroundColorDialog_, backgroundColor, &Vorbel::backgroundColorChosen);
}

// The map's background is part of the map: choosing it is an edit.
void Vorbel::backgroundColorChosen(const QColor& c)
{
    Model* pModel = model();
    if (!pModel || !pModel->SetBackgroundColor(c.rgba()))
        return;
    backgroundIconChanged(c);
    widget_->update();
}

void Vorbel::backgroundColorSelected(const QColor& c)
{
    if (!SAVRIC_CHECK(widget_))
        return;
    backgroundIconChanged(c);
    widget_->setBackgroundColor(c.rgba());
}

void Vorbel::backgroundIconChanged(const QColor& c)
{
    if (actionBackgroundColor)
        actionBackgroundColor->setIcon(Swatch(c));
    backgroundColor = c;
}

void Vorbel::fontChanged(const QFont& f)
{
    if (!SAVRIC_CHECK(comboFont) || !SAVRIC_CHECK(comboSize))
        return;
    if (!SAVRIC_CHECK(actionTextBold) || !SAVRIC_CHECK(actionTextItalic) || !SAVRIC_CHECK(actionTextUnderline))
        return;
    comboFont->setCurrentIndex(comboFont->findText(QFontInfo(f).family()));
    comboSize->setCurrentIndex(comboSize->findText(QString::number(f.pointSize())));
    actionTextBold->setChecked(f.weight() > QFont::Normal);
    actionTextItalic->setChecked(f.italic());
    actionTextUnderline->setChecked(f.underline());
}

void Vorbel::openImage()
{
    Model* pModel = model();
    if (!pModel)
        return;
    const QString strName =
        AskOpenFileName(this, QStringLiteral("image"), tr("Open Image"), tr("Image Files (*.png *.jpg *.bmp)"));
    if (strName.isEmpty())
        return;
    QImage image;
    if (!image.load(strName))
        return;
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    pModel->InsertImage(strName.toStdU16String(), image.constBits(), static_cast<int>(image.sizeInBytes()),
                        image.width(), image.height());
    widget_->update();
}
