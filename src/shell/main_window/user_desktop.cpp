#include "shell/main_window/user_desktop.h"

#include "core/data/transactions.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "platform/ui/controls/menu.h"

namespace kavrel {
namespace {

constexpr auto LayoutRow = "panTreeList";

void deleteRow(const QString& formName) {
    db().execute("DELETE USERDESKTOP WHERE USERID = :USERID AND FORMNAME = :FORMNAME", session().UserId, formName);
}

} // namespace

QStringList favouriteNames() {
    QStringList names;
    for (DataSet& row : TupQuery("SELECT FORMNAME FROM USERDESKTOP WHERE USERID = :USERID AND CAPTION <> '' "
                                 "ORDER BY POSITION",
                                 session().UserId))
        names << row["FORMNAME"].AsString();
    names.removeDuplicates();
    return names;
}

void addFavourite(const MenuItem& entry) {
    const QStringList names = favouriteNames();
    if (names.contains(entry.Name, Qt::CaseInsensitive))
        return;
    inTransaction([&] {
        db().execute(R"(
            INSERT INTO USERDESKTOP (USERID, FORMNAME, CAPTION, FORMTAG, IMAGEINDEX, BUTTONLEFT, BUTTONTOP, FD)
            VALUES (:USERID, :FORMNAME, :CAPTION, :FORMTAG, -1, 262, 55, 0))",
                     session().UserId, entry.Name, entry.Caption(), entry.Tag);
        orderFavourites(names + QStringList{entry.Name});
    });
}

void removeFavourite(const QString& entryName) { deleteRow(entryName); }

void orderFavourites(const QStringList& entryNames) {
    constexpr int LastPosition = 255; // that the column can hold
    inTransaction([&] {
        for (int position = 0; const QString& name : entryNames)
            db().execute("UPDATE USERDESKTOP SET POSITION = :POSITION WHERE USERID = :USERID AND FORMNAME = :FORMNAME",
                         std::min(position++, LastPosition), session().UserId, name);
    });
}

std::optional<DesktopLayout> storedDesktopLayout() {
    TupQuery row("SELECT * FROM USERDESKTOP WHERE USERID = :USERID AND FORMNAME = :FORMNAME", session().UserId,
                 LayoutRow);
    if (row.IsEmpty())
        return std::nullopt;
    return DesktopLayout{row["BUTTONLEFT"].AsInteger(), row["BUTTONTOP"].AsInteger(), row["FD"].AsBoolean()};
}

void storeDesktopLayout(const DesktopLayout& layout) {
    deleteRow(LayoutRow);
    db().execute(R"(
        INSERT INTO USERDESKTOP (USERID, FORMNAME, CAPTION, FORMTAG, BUTTONLEFT, BUTTONTOP, FD)
        VALUES (:USERID, :FORMNAME, '', 0, :WIDTH, :HEIGHT, :FD))",
                 session().UserId, LayoutRow, layout.sideBarWidth, layout.openFormsHeight, layout.showsAllModules);
}

} // namespace kavrel
