#pragma once

#include <QString>

namespace kavrel {

class DataSet;
class Form;
class TupMemoryData;

/// The drivers known for a plate, whom an e-dispatch must name with their identity numbers. The ticket chooses one
/// in a dialog; its save keeps the plate's list.
class TicketDrivers {
public:
    TicketDrivers(Form& form, DataSet& ticket);

    /// Those of the plate, none ticked.
    void load(const QString& plate);
    /// A name typed on the ticket joins the list: two words are a name and a surname.
    void typed(const QString& driver, const QString& plate);
    /// The dialog; its choice goes into the ticket's driver and identity number.
    void choose(const QString& plate);
    /// In the save's transaction: the plate's drivers become those of the list.
    void save(const QString& plate);

private:
    void tmpCardriversBeforePost();
    void takeChoice();

    Form& form;
    DataSet& ticket;
    TupMemoryData& tmpCardrivers;
    QString plate_;
    bool muted = false;
};

} // namespace kavrel
