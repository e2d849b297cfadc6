// The hand-made arrangement of the restaurant's boxes, kept in the desktop rows of the restaurant's main window.
#include "restaurant/tables/box_places.h"

#include "platform/data/database.h"

#include <algorithm>

namespace kavrel::restaurant {
namespace {

/// The places are not any user's: they belong to the main window's code, for all.
constexpr int AllUsers = -1;
constexpr int MainWindowTag = 4155;

} // namespace

BoxPlaces readBoxPlaces() {
    BoxPlaces places;
    for (const auto& row : db().select("SELECT FORMNAME, BUTTONLEFT, BUTTONTOP FROM USERDESKTOP WHERE CAPTION = '' "
                                       "AND USERID = :USERID AND FORMTAG = :FTAG",
                                       AllUsers, MainWindowTag)
                               .rows)
        places[row[0].toString()] = QPoint(row[1].toInt(), row[2].toInt());
    return places;
}

QPoint storeBoxPlace(const QString& box, QPoint place) {
    place = QPoint(std::max(place.x(), 1), std::max(place.y(), 1));
    Transaction work{db()};
    const int updated = db().execute("UPDATE USERDESKTOP SET BUTTONLEFT = :L, BUTTONTOP = :T WHERE CAPTION = '' "
                                     "AND USERID = :USERID AND FORMTAG = :FTAG AND FORMNAME = :NAME",
                                     place.x(), place.y(), AllUsers, MainWindowTag, box);
    if (updated == 0)
        db().execute(R"(
            INSERT INTO USERDESKTOP (USERID, FORMNAME, CAPTION, FORMTAG, BUTTONLEFT, BUTTONTOP, FD)
            VALUES (:USERID, :NAME, '', :FTAG, :L, :T, 0))",
                     AllUsers, box, MainWindowTag, place.x(), place.y());
    work.commit();
    return place;
}

void forgetBoxPlaces() {
    db().execute("DELETE FROM USERDESKTOP WHERE CAPTION = '' AND USERID = :USERID AND FORMTAG = :FTAG", AllUsers,
                 MainWindowTag);
}

} // namespace kavrel::restaurant
