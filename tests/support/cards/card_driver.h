#pragma once

#include "tests/support/company/company_test.h"

namespace kavrel {

class Field;
class TfrmUpKartForm;
class TfrmupFisForm;

/// Works a card or slip form by its keys, as a clerk does.
///
///     auto depots = openCard("frmDepo", 311);
///     depots.add().enter({{"DEPOTNO", "D1"}, {"DEPOTNAME", "Merkez"}}).save();
///     EXPECT_THAT(depots.search("DEPOTNAME", "mer").listed({"DEPOTNO"}), ElementsAre("D1"));
class CardDriver : public Screen {
public:
    /// Field names and what is typed for them; a choice takes the text of its item.
    using Entries = std::vector<std::pair<QString, QString>>;

    CardDriver(Screen screen) : Screen(screen) {}

    /// The form, for whoever includes its header.
    TfrmUpKartForm& card() const;
    TfrmupFisForm& slip() const;
    /// A field of the record that is shown.
    Field& operator[](const QString& field) const;
    bool editing() const;

    // The list. These turn to it first.
    CardDriver& toList();
    CardDriver& search(const QString& field, const QString& typed);
    /// Moves to the row that has this value.
    CardDriver& goTo(const QString& field, const Value& value);
    QStringList listed(const QStringList& fields);

    // The commands; questions that they ask must be expected.
    CardDriver& add() { return command("Yeni"); }
    CardDriver& change() { return command("Duzelt"); }
    CardDriver& save() { return command("Kaydet"); }
    CardDriver& cancel() { return command("Vazgec"); }
    CardDriver& remove() { return toList().command("Sil"); }
    CardDriver& copy() { return toList().command("GridKayitKopyala"); }
    /// Presses the user's key for a command.
    CardDriver& command(const QString& name);

    /// Fills edits of the header and the pages.
    CardDriver& enter(const Entries& entries);
    /// Types a new row into a grid, cell by cell, and leaves it unposted.
    CardDriver& addRow(const QString& gridName, const Entries& cells);
    CardDriver& addLine(const Entries& cells) { return addRow("DBGDetail", cells); }
    QStringList lines(const QStringList& fields) const { return rows("DBGDetail", fields); }
};

/// Opens a screen as its menu entry does: `openCard("frmFaturalar", 101)`.
CardDriver openCard(const QString& formName, int formCode);

} // namespace kavrel
