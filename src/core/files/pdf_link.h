#pragma once

#include <QColor>
#include <QString>

namespace kavrel {

/// A text that leads to a web address. Its position is in points from the page's lower left corner.
struct TPDFLink {
    enum Border { Solid, Dashed, Beveled, Inset, Underline };

    QString Title;
    QString TitleColor = "black"; ///< a name, or "#rrggbb"
    QString Url = {};
    int PosX = 0;
    int PosY = 0;
    int BorderWidth = 0;
    Border BorderStyle = Solid;
    QColor BackgroundColor = {};
};

/// Stamps a link onto the first page of a PDF file, if the file exists. With `leaveCopy` the file stays as it is, and
/// the stamped one is `copyName` in the same folder, which `openAfterSave` then opens.
void AddPdfLink(const QString& fileName, const TPDFLink& link, bool leaveCopy = false, const QString& copyName = {},
                bool openAfterSave = false);

} // namespace kavrel
