#pragma once

#include "tests/support/screens/screen_driver.h"

#include <QDir>

namespace kavrel {

/// Tells the steps of the tour with their figures, checks those, and keeps the pictures.
class Diary {
public:
    explicit Diary(const QDir& folder) : folder(folder) {}

    void step(const QString& title);
    void note(const QString& what, const QString& text) const;
    /// Tells what was found, and fails the tour unless that is what was expected.
    void check(const QString& what, const QString& found, const QString& expected) const;
    void check(const QString& what, const QStringList& found, const QStringList& expected) const;
    void checkHolds(const QString& what, const QString& text, const QStringList& parts) const;

    /// Pictures are numbered by their step: "03_stock_card.png".
    void keep(const QImage& picture, const QString& name) const;
    void keep(Screen screen, const QString& name) const { keep(screen.screenshot(name), name); }
    QString file(const QString& name) const { return folder.filePath(name); }
    /// The same, after one of an earlier tour is removed.
    QString newFile(const QString& name) const;

private:
    QDir folder;
    int number = 0;
};

} // namespace kavrel
