#include "documents/weighbridge/ticket_drivers.h"

#include "core/edocuments/tax_numbers.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/root_form.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

bool validIdentity(const QString& number) {
    const QString trimmed = number.trimmed();
    return IsValidTaxNo(trimmed, trimmed.size() == 10);
}

/// "e-İrsaliye Sürücü Seçimi": the plate's drivers, one of whom is ticked.
class TfrmSurucuSecimi final : public TfrmUpForm {
public:
    explicit TfrmSurucuSecimi(TupMemoryData& drivers) : drivers(drivers) {}

private:
    void define() override {
        Caption = "e-İrsaliye Sürücü Seçimi";
        WindowSize = {640, 360};
        layout({
            Grid{drivers,
                 {Column{"TCNO", "Tc No"}.width(14), Column{"NAME", "Sürücü Adı"}.width(20),
                  Column{"SURNAME", "Sürücü Soyadı"}.width(20), Column{"SELECT", "Seç"}}}
                .named("grdSurucu"),
            Buttons{OkButton{[this] { drivers.CheckBrowseMode(); }, "Tamam"}, CancelButton{"Kapat"}},
        });
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        focus(&get<Control>("grdSurucu"));
    }

    TupMemoryData& drivers;
};

} // namespace

TicketDrivers::TicketDrivers(Form& form, DataSet& ticket)
    : form(form), ticket(ticket), tmpCardrivers(form.add<TupMemoryData>("tmpCardrivers")
                                                    .with({{"TCNO", ftWideString, 11},
                                                           {"NAME", ftWideString, 20},
                                                           {"SURNAME", ftWideString, 20},
                                                           {"SELECT", ftBoolean},
                                                           {"NUMBERPLATE", ftWideString, 20}})) {
    tmpCardrivers.Open();
    tmpCardrivers.BeforePost += [this] { tmpCardriversBeforePost(); };
}

void TicketDrivers::load(const QString& plate) {
    plate_ = plate;
    tmpCardrivers.EmptyTable();
    const TupQuery known("SELECT TCNO, NAME, SURNAME FROM CARDRIVERS WHERE COMPANYID = :CI AND NUMBERPLATE = :PLATE "
                         "ORDER BY NAME, SURNAME",
                         session().CompanyId, plate);
    for (DataRow driver : known.rows())
        tmpCardrivers.append({{"TCNO", driver["TCNO"].AsString()},
                              {"NAME", driver["NAME"].AsString()},
                              {"SURNAME", driver["SURNAME"].AsString()},
                              {"SELECT", false},
                              {"NUMBERPLATE", plate}});
}

void TicketDrivers::typed(const QString& driver, const QString& plate) {
    if (muted || driver.trimmed().isEmpty())
        return;
    plate_ = plate;
    const QStringList words = driver.simplified().split(' ');
    tmpCardrivers.Append();
    tmpCardrivers["NUMBERPLATE"] = plate;
    tmpCardrivers["NAME"] = words.size() == 2 ? words[0] : driver.simplified();
    tmpCardrivers["SURNAME"] = words.size() == 2 ? words[1] : QString();
    tmpCardrivers["SELECT"] = true;
    choose(plate);
}

void TicketDrivers::choose(const QString& plate) {
    if (plate.trimmed().isEmpty()) {
        ShowCustomMessageDlg(
            "İlk önce " +
                QString("<font color=%1>%2</font>").arg("red", QString("<b>%1</b>").arg("<u>Plaka Bilgisi</u>")) +
                " girilmelidir.",
            mtWarning, {mrOk}, mrOk);
        return;
    }
    const bool chosen = makeForm<TfrmSurucuSecimi>(&form, tmpCardrivers)->ShowModal() == mrOk;
    if (chosen)
        takeChoice();
    // A row left unfinished without an identity number is no driver.
    if (tmpCardrivers.editing() && tmpCardrivers["TCNO"].AsString().trimmed().isEmpty())
        tmpCardrivers.Cancel();
    if (!tmpCardrivers.IsEmpty() && tmpCardrivers["SELECT"].AsBoolean())
        ticket["DRIVERTCNO"] = tmpCardrivers["TCNO"].AsString();
}

void TicketDrivers::takeChoice() {
    muted = true;
    if (tmpCardrivers.editing()) {
        if (validIdentity(tmpCardrivers["TCNO"].AsString()))
            tmpCardrivers.Post();
        else
            tmpCardrivers.Cancel();
    }
    const int row = tmpCardrivers.findRow("SELECT", {true});
    if (row >= 0) {
        ticket["DRIVER"] = (tmpCardrivers.valueAt(row, tmpCardrivers["NAME"]).toString() + " " +
                            tmpCardrivers.valueAt(row, tmpCardrivers["SURNAME"]).toString())
                               .trimmed();
        ticket["DRIVERTCNO"] = tmpCardrivers.valueAt(row, tmpCardrivers["TCNO"]).toString();
    } else {
        ticket["DRIVER"] = "";
        ticket["DRIVERTCNO"] = "";
    }
    muted = false;
}

void TicketDrivers::tmpCardriversBeforePost() {
    tmpCardrivers["NUMBERPLATE"] = plate_;
    if (!validIdentity(tmpCardrivers["TCNO"].AsString())) {
        ShowCustomMessageDlg("Sürücü bilgisi kaydedilemedi. <b><u>TCNO</u></b> doğru olarak girilmeden sürücü "
                             "bilgisi kayıt edilemez.",
                             mtWarning, {mrOk}, mrOk);
        throw Abort();
    }
}

void TicketDrivers::save(const QString& plate) {
    if (plate.trimmed().isEmpty() || tmpCardrivers.IsEmpty())
        return;
    db().execute("DELETE FROM CARDRIVERS WHERE COMPANYID = :CI AND NUMBERPLATE = :PLATE", session().CompanyId, plate);
    for (DataRow driver : tmpCardrivers.rows()) {
        if (!validIdentity(driver["TCNO"].AsString()))
            continue;
        db().execute("DELETE FROM CARDRIVERS WHERE COMPANYID = :CI AND NUMBERPLATE = :PLATE AND TCNO = :TCNO",
                     session().CompanyId, plate, driver["TCNO"].AsString());
        db().execute("INSERT INTO CARDRIVERS (COMPANYID, NUMBERPLATE, TCNO, NAME, SURNAME) "
                     "VALUES (:CI, :PLATE, :TCNO, :NAME, :SURNAME)",
                     session().CompanyId, plate, driver["TCNO"].AsString(), driver["NAME"].AsString(),
                     driver["SURNAME"].AsString());
    }
}

} // namespace kavrel
