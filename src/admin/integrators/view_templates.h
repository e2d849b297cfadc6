#pragma once

#include <QList>
#include <QString>

/// The XSLT files that give e-documents their look.
namespace kavrel {

struct ViewTemplate {
    QString fileName;
    QString type; ///< "e-Invoice", "e-Invoice Export", "e-Archive Invoice" or "e-Despatch"
    QString theme;
    QByteArray preview; ///< a picture; empty when the file has none
};

/// Those of a folder and its sub-folders, but not of hidden ones.
QList<ViewTemplate> findViewTemplates(const QString& folder);

/// What a template without a theme name is called: "a.b.c.Mavi.fatura.xslt" gives "Mavi (Fatura)".
QString themeOfFileName(const QString& fileName);

} // namespace kavrel
