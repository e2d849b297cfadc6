#pragma once

#include "crm/cards/record_card.h"

namespace kavrel {

/// What a CRM contact and a competitor share: the layout of a firm with its classification, address and contact data.
struct PartyTable {
    const char* className;
    QString caption;
    QString table, key;
    QString type; ///< the column of its type, from the contact types
};

/// A firm kept by the CRM. The e-mail and web edits open their addresses on the desktop.
class PartyCard : public RecordCard {
public:
    explicit PartyCard(const PartyTable& party);

protected:
    void define() override;
    void definePages() override;
    /// Numbers a detail's rows within the record.
    static void numberRows(TupMemoryData& rows);

private:
    static void open(const QString& target);
    static RecordCardRow rowOf(const PartyTable& party);
    RecordCardRow row_;
};

} // namespace kavrel
