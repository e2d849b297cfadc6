// What the restaurant's point of sale works from: product options, cancellation reasons, receipt notes, and its
// tables, which are current accounts of their own kind.
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/definitions/document_type_form.h"
#include "forms/lists/list_form.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel::pos {
namespace {

constexpr auto RestaurantRoot = "4156";
constexpr int TableAccount = 502;
constexpr auto TableCode = "MASA";

/// The product options, cancellation reasons and receipt notes, each a list of special codes.
class TfrmRestTanimlari final : public TfrmUpEvrakTanim {
    TupQuery& list(const QString& key, const QString& caption, const QString& field, std::vector<Column> columns) {
        TupQuery& rows =
            definition({.key = key,
                        .caption = caption,
                        .table = "GLBSPECDEF",
                        .where = "ROOT = '" + QString(RestaurantRoot) + "' AND ROOTFIELD = '" + field + "'",
                        .order = "ITEMNO"},
                       std::move(columns));
        rows.BeforePost += [&rows, field] {
            rows["ROOT"] = RestaurantRoot;
            rows["ROOTFIELD"] = field;
            TableMaxValue(rows, "GLBSPECDEF", "ITEMNO;ROOT;ROOTFIELD"); // a new row only
        };
        return rows;
    }

    void define() override {
        Caption = "Restaurant Tanımları";
        section("Restaurant Tanımlari");
        list("Ozellik", "Ürün Özellik Tanımları", "OZELLIK",
             {Column{"CODE", "Sıra No"}.width(8), Column{"DESCRIPTION", "Açıklama"}.width(40),
              Column{"PRICE", "Fiyat"}.width(10),
              Column{"GROUPCODE1", "Ürün grubu"}
                  .choice({{"", ""}})
                  .with([](GridColumn& column) {
                      // Rebuilt each time it opens: groups come and go.
                      column.Properties.OnInitPopup +=
                          [&column](Editor&) { column.Properties.setItems(stockGroups()); };
                  })
                  .width(24),
              Column{"DESCRIPTION2", "Açıklama 2"}.width(40)});
        list("IptalSebep", "İptal Sebepleri", "IPTALSEBEP",
             {Column{"CODE", "Sıra No"}.width(8), Column{"DESCRIPTION", "Açıklama"}.width(60)});
        list("FisAciklama", "Fiş Açıklamaları", "FISACIKLAMA",
             {Column{"CODE", "Sıra No"}.width(8), Column{"DESCRIPTION", "Açıklama"}.width(60)});
    }

    /// An empty item, then the stock group codes of the company by their description.
    static ChoiceItems stockGroups() {
        ChoiceItems groups{{"", ""}};
        for (DataSet& row : TupQuery("SELECT DISTINCT DESCRIPTION FROM GLBSPECDEF WHERE " + CompanyCond() +
                                     " AND ROOT = 'VE_STOCK' AND ROOTFIELD = 'GROUPCODE' ORDER BY DESCRIPTION"))
            groups.push_back({row["DESCRIPTION"].value(), row["DESCRIPTION"].AsString()});
        return groups;
    }
};

/// Creates a run of tables: a name prefix, the first number as typed, and how many.
class TfrmMasaWizardRest final : public Form {
    TupMemoryData& tmpMasa = add<TupMemoryData>("tmpMasa").with({{"GROUPCODE", ftWideString, 50, "Grup Kodu"},
                                                                 {"MASAON", ftWideString, 30, "Masa Ön Eki"},
                                                                 {"MASAARKA", ftWideString, 5, "Masa Başlangıç No"},
                                                                 {"MASAADET", ftInteger, 0, "Masa Adet"}});
    TupMemoryData& tmpOnizleme = add<TupMemoryData>("tmpOnizleme").with({{"MASA", ftWideString, 50, "Masa"}});

    void define() override {
        Caption = "Masa Oluştur";
        ChoiceItems groups{{"", ""}};
        for (DataSet& row : TupQuery("SELECT CODE FROM GLBSPECDEF WHERE " + CompanyCond() +
                                     " AND ROOT = 'VE_ACT' AND ROOTFIELD = 'GROUPCODE' ORDER BY CODE"))
            groups.push_back({row["CODE"].value(), row["CODE"].AsString()});
        layout({
            Columns{Fields{Choice{"GROUPCODE", "Grup Kodu", groups}, Edit{"MASAON", "Masa Ön Eki"},
                           Edit{"MASAARKA", "Masa Başlangıç No"}, Number{"MASAADET", "Masa Adet"}.format("0")}
                        .on(tmpMasa),
                    Rows{Button{"btnOnizleme", "Önizleme", [this] { preview(); }}.icon("preview"),
                         Grid{tmpOnizleme, {Column{"MASA", "Masa"}.width(30)}}.readOnly().named("grdOnizleme")}},
            Label{"Grup tanımlı değil. Masa grupları Zododo Yönetimi > Cari Hesaplar > Cari Kartlar'da \"Grup Kodu\" "
                  "alanının seçim listesine eklenir; grupsuz masalar Masara'da \"Tüm Masalar\" altında gösterilir."}
                .named("lblGrupYok")
                .wrap()
                .with([empty = groups.size() == 1](TupLabel& label) { label.Visible = empty; }),
            Buttons{OkButton{[this] { tmpMasa.CheckBrowseMode(); }}, CancelButton{}},
        });
        tmpMasa.Open();
        tmpOnizleme.Open();
        tmpMasa.Append();
    }

public:
    void preview() {
        tmpMasa.CheckBrowseMode();
        tmpOnizleme.EmptyTable();
        const QString first = tmpMasa["MASAARKA"].AsString().trimmed();
        bool isNumber = false;
        const int start = first.toInt(&isNumber);
        if (!isNumber) {
            MsgUyar("Masa Başlangıç No Değeri Yanlış");
            return;
        }
        for (int index = 0; index < tmpMasa["MASAADET"].AsInteger(); ++index) {
            tmpOnizleme.Append();
            tmpOnizleme["MASA"] =
                tmpMasa["MASAON"].AsString() + QString::number(start + index).rightJustified(first.size(), u'0');
            tmpOnizleme.Post();
        }
        tmpOnizleme.First();
    }

    QStringList tables() const {
        QStringList names;
        for (const DataRow row : tmpOnizleme.rows())
            names << row["MASA"].AsString();
        return names;
    }
    QString group() const { return tmpMasa["GROUPCODE"].AsString(); }
};

/// The restaurant's tables: current accounts of their own kind, marked "MASA".
class TfrmMasaTanimRest final : public TfrmUpListForm {
    int accountBeforeEdit = 0;

    void define() override {
        Caption = "Masa Tanımları";
        master({.table = "VE_ACT", .key = "ACTID", .where = " SPECCODE4 = 'MASA'", .order = "ACTNO"});
        list({Column{"ACTNO", "No"}.required().width(12), Column{"ACTNAME", "Ad"}.width(30),
              Column{"GROUPCODE", "Grup Kodu"}.width(16), Column{"SPECCODE1", "Özel Kod 1"}.width(16)});
        qryMaster.AfterEdit += [this] { accountBeforeEdit = qryMaster["ACCID"].AsInteger(); };
        qryMaster.AfterInsert += [this] { accountBeforeEdit = 0; };
        qryMaster.AfterPost += [this] { reopenWhenAccountChanged(); };
    }

    void qryMasterBeforePost() override {
        TfrmUpListForm::qryMasterBeforePost();
        qryMaster["SPECCODE4"] = TableCode;
        qryMaster["ACTTYPE"] = TableAccount;
    }

    /// "Yeni" makes a run of tables with the wizard.
    void BTNYeniClick() override {
        const Owned<TfrmMasaWizardRest> wizard = makeForm<TfrmMasaWizardRest>(this);
        if (wizard->ShowModal() != mrOk)
            return;
        for (const QString& name : wizard->tables()) {
            TfrmUpListForm::BTNYeniClick();
            qryMaster["ACTNO"] = name;
            qryMaster["ACTNAME"] = name;
            qryMaster["GROUPCODE"] = wizard->group();
            BTNKaydetClick();
        }
    }

    void reopenWhenAccountChanged() {
        if (qryMaster["ACCID"].AsInteger() == accountBeforeEdit)
            return;
        const Value id = qryMaster["ACTID"].value();
        qryMaster.Close();
        qryMaster.Open();
        qryMaster.Locate("ACTID", id);
    }
};

const RegisterForm<TfrmRestTanimlari> definitions{"TfrmRestTanimlari"};
const RegisterForm<TfrmMasaWizardRest> tableWizard{"TfrmMasaWizardRest"};
const RegisterForm<TfrmMasaTanimRest> tables{"TfrmMasaTanimRest"};

} // namespace
} // namespace kavrel::pos
