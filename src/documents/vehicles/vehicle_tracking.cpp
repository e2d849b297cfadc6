// The vehicle slip that an item document keeps of its lines that name a vehicle.
#include "core/data/keys.h"
#include "core/session/session.h"
#include "documents/items/item_ports.h"
#include "platform/data/database.h"
#include "platform/data/dataset.h"

namespace kavrel {
namespace {

// The columns that a slip takes over from its document by name.
const QStringList headerColumns = {"TRANSTYPE",   "TRANSDATE",  "GROUPCODE", "SPECCODE1",  "SPECCODE2",
                                   "TRANSCODE",   "EMPLOYEEID", "PROJECTID", "STATUS",     "CANCELDATE",
                                   "DESCRIPTION", "DOCUMENTNO", "RECEIPTNO", "RECEIPTTYPE"};
const QStringList lineColumns = {"ITEMNO",    "ITEMTYPE",  "VEHICLEID",      "DESCRIPTION", "GROUPCODE",
                                 "SPECCODE1", "SPECCODE2", "EXPREVID",       "STOCKID",     "ACTID",
                                 "PROJECTID", "QUANTITY",  "ACCCOSTCENTERID"};

Value valueOf(const DataSet& data, const QString& name) {
    const Field* field = data.FindField(name);
    return field ? field->value() : Value();
}

class SlipOfDocument final : public VehicleTracking {
public:
    void AracTakipKayit(DataSet& header, DataSet& storedLines, int root) override {
        const int document = header["RECEIPTID"].AsInteger(), period = header["CPERIODID"].AsInteger();
        const int company = session().CompanyId;
        Value slip = db().scalar("SELECT RECEIPTID FROM VEHICLETR WHERE COMPANYID = :CI AND CPERIODID = :PI AND "
                                 "ROOT = :ROOT AND ROOTID = :ROOTID",
                                 company, period, root, document);
        Values values{company, period};
        QStringList names = {"COMPANYID", "CPERIODID"};
        for (const QString& name : headerColumns) {
            names << name;
            values.push_back(valueOf(header, name));
        }
        names << "ROOT"
              << "ROOTID"
              << "ROOTRECEIPTNO";
        values.push_back(root);
        values.push_back(document);
        values.push_back(header["RECEIPTNO"].value());
        if (slip.isNull()) {
            slip = GetMaxId("VEHICLETR", "RECEIPTID");
            names << "RECEIPTID";
            values.push_back(slip);
            db().run("INSERT INTO VEHICLETR (" + names.join(", ") + ") VALUES (:" + names.join(", :") + ")", values);
        } else {
            QStringList sets;
            for (const QString& name : names)
                sets << name + " = :" + name;
            values.push_back(slip);
            db().run("UPDATE VEHICLETR SET " + sets.join(", ") +
                         " WHERE COMPANYID = :COMPANYID AND CPERIODID = "
                         ":CPERIODID AND RECEIPTID = :ID",
                     values);
        }
        db().execute("DELETE FROM VEHICLETRITEM WHERE COMPANYID = :CI AND CPERIODID = :PI AND RECEIPTID = :ID", company,
                     period, slip);
        for (storedLines.First(); !storedLines.Eof(); storedLines.Next()) {
            if (valueOf(storedLines, "VEHICLEID").toInt() > 0)
                writeLine(header, storedLines, company, period, slip.toInt());
        }
    }

    void AracTakipKayitSil(DataSet& header, int root) override {
        const int period = header["CPERIODID"].AsInteger(), document = header["RECEIPTID"].AsInteger();
        db().execute(R"(
            DELETE FROM VEHICLETRITEM WHERE COMPANYID = :CI AND CPERIODID = :PI AND RECEIPTID IN
                (SELECT RECEIPTID FROM VEHICLETR WHERE COMPANYID = :CI AND CPERIODID = :PI AND ROOT = :ROOT
                 AND ROOTID = :ROOTID);
            DELETE FROM VEHICLETR WHERE COMPANYID = :CI AND CPERIODID = :PI AND ROOT = :ROOT AND ROOTID = :ROOTID)",
                     session().CompanyId, period, root, document);
    }

private:
    static void writeLine(const DataSet& header, const DataSet& line, int company, int period, int slip) {
        QStringList names = {"COMPANYID", "CPERIODID", "RECEIPTID", "ROOTRECEIPTITEMNO", "EMPLOYEEID"};
        Values values{company, period, slip, valueOf(line, "ITEMNO"), valueOf(header, "EMPLOYEEID")};
        for (const QString& name : lineColumns) {
            names << name;
            values.push_back(valueOf(line, name));
        }
        const Value end = valueOf(line, "VEHICLECOUNTEND");
        if (!end.isNull()) {
            const Value start = valueOf(line, "VEHICLECOUNTSTART");
            names << "COUNTERSTART"
                  << "COUNTEREND"
                  << "COUNTERTOTAL";
            values.push_back(start);
            values.push_back(end);
            values.push_back(end.toDouble() - start.toDouble());
        }
        const Value fuel = valueOf(line, "VEHICLEFUELCOUNTER");
        if (!fuel.isNull()) {
            names << "FUELCOUNTER"
                  << "FUELTOTAL";
            values.push_back(fuel);
            values.push_back(valueOf(line, "VEHICLEFUELTOTAL"));
            values[names.indexOf("QUANTITY")] = 0;
        }
        db().run("INSERT INTO VEHICLETRITEM (" + names.join(", ") + ") VALUES (:" + names.join(", :") + ")", values);
    }
};

[[maybe_unused]] const auto& connected = vehicleTracking.connect<SlipOfDocument>();

} // namespace
} // namespace kavrel
