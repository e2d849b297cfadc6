// The document types of the current-account, bank, cash, personnel and cheque slips.
#include "forms/definitions/document_type_form.h"

namespace kavrel {
namespace {

/// What a page edits besides the name, the description and the series.
enum Setting { Voucher = 1, CashBox = 2, Employee = 4, Reversal = 8, Settlement = 16, NoPosting = 32 };

struct TypePage {
    int root;
    const char* caption;
    int settings = Voucher;
    const char* menu = nullptr; ///< its entry in the tree, when that differs from the page's caption
};

struct Area {
    const char* caption;
    const char* section;
    std::vector<TypePage> pages;
};

// clang-format off
const Area accountArea{"Cari Tanımlar", "Cari İşlemlerin Evrak Türleri", {
    {403, "Nakit Ödeme",    Voucher | CashBox | Employee},
    {404, "Giden Havale",   Voucher | CashBox},
    {406, "Nakit Tahsilat", Voucher | CashBox | Employee},
    {407, "Gelen Havale"},
    {408, "Cari Virman",    Voucher | Reversal},
    {414, "Cari Dekont"},
}};
const Area bankArea{"Banka Tanımları", "Banka İşlemlerinin Evrak Türleri", {
    {602, "Gelen Havale"},
    {603, "Giden Havale"},
    {604, "Banka Virman"},
    {611, "Banka Giderleri", Voucher | Settlement},
    {615, "Banka Talimatları", 0},
    {613, "Banka Gelirleri", Voucher | Settlement},
    {606, "Kredi Kartı İle Ödeme"},
    {605, "Kredi Kartı İle Tahsilat"},
    {657, "Kredi Ödeme"},
}};
const Area cashArea{"Kasa Tanımları", "Kasa İşlemlerinin Evrak Türleri", {
    {703, "Nakit Ödeme"},
    {704, "Bankaya Yatan"},
    {705, "Kasa Giderleri", Voucher | Settlement},
    {707, "Nakit Tahsilat"},
    {708, "Bankadan Çekilen"},
    {709, "Kasa Gelirleri", Voucher | Settlement},
    {710, "Kasa Virman"},
}};
const Area personnelArea{"Personel Tanımları", "Personel İşlemlerinin Evrak Türleri", {
    {882, "Avans && Maaş Kasa"},
    {883, "Maaş Tahakkuk", Voucher | NoPosting},
    {884, "Avans && Maaş Banka"},
}};
const Area chequeArea{"Çek Senet Tanımları", "Banka İşlemlerin Evrak Türleri", {
    {503, "Müşteri Çek Giriş",      Voucher | CashBox,              "Müşteri Çek Girişleri"},
    {507, "Firma Çek Çıkış",        Voucher,                        "Firma Çek Çıkışları"},
    {511, "Müşteri Senet Giriş",    Voucher | CashBox,              "Müşteri Senet Girişleri"},
    {515, "Firma Senet Çıkış",      Voucher | CashBox | Settlement},
    {504, "Müşteri Çek Har.Bor.",   Voucher,                        "Müşteri Çek Har. Bordrosu"},
    {508, "Firma Çek Har.Bor.",     Voucher,                        "Firma Çek Har. Bordrosu"},
    {512, "Müşteri Senet Har.Bor.", Voucher,                        "Müşteri Senet Har. Bordrosu"},
    {516, "Firma Senet Har.Bor.",   Voucher,                        "Firma Senet Har. Bordrosu"},
}};
// clang-format on

std::vector<Column> columnsOf(const TypePage& page) {
    const std::pair<Setting, Column> optional[] = {
        {Voucher, {"AUTOACC", "Oto. Muh.Fişi"}},
        {CashBox, Column{"CASHNO", "Kasa No"}.lookup().width(10)},
        {CashBox, Column{"CASHNAME", "Kasa Adı"}.lookup().width(16)},
        {Employee, Column{"EMPLOYEEID", "Personel"}.choice().width(18)},
        {Reversal, {"REVERSETRANS", "Ters Virman"}},
        {Settlement, Column{"PAYMENTTYPE", "Açık / Kapalı"}.choice()},
        {NoPosting, {"ACTENT", "Entegre İptal"}},
    };
    std::vector<Column> columns{Column{"DOCUMENTTYPE"}.width(16), Column{"DESCRIPTION", "Açıklama"}.width(18),
                                Column{"RECEIPTNO", "Fiş No"}.width(12),
                                Column{"DEFAULTDESC", "Öndeğer Açıklama"}.width(18)};
    for (const auto& [setting, column] : optional) {
        if (page.settings & setting)
            columns.push_back(column);
    }
    return columns;
}

} // namespace

class MoneyDocumentTypes : public TfrmUpEvrakTanim {
protected:
    void defineArea(const Area& area) {
        Caption = area.caption;
        section(area.section);
        for (const TypePage& page : area.pages) {
            TupQuery& types = documentTypes(
                {.root = page.root, .caption = page.menu ? page.menu : page.caption, .heading = page.caption},
                columnsOf(page));
            if (page.settings & CashBox)
                types.SQL.replace("FROM DOCUMENTTYPE", R"(FROM DOCUMENTTYPE OUTER APPLY (
                    SELECT TOP 1 C.CASHNO, C.CASHNAME FROM CASH C
                    WHERE C.COMPANYID = DOCUMENTTYPE.COMPANYID AND C.CASHID = DOCUMENTTYPE.CASHID) BOX)");
        }
    }
};

class TfrmCariTanimlar final : public MoneyDocumentTypes {
    void define() override { defineArea(accountArea); }
};
class TfrmBankaTanimlari final : public MoneyDocumentTypes {
    void define() override { defineArea(bankArea); }
};
class TfrmKasaTanimlari final : public MoneyDocumentTypes {
    void define() override { defineArea(cashArea); }
};
class TfrmPersonelTanim final : public MoneyDocumentTypes {
    void define() override { defineArea(personnelArea); }
};
class TfrmCekSenetTanim final : public MoneyDocumentTypes {
    void define() override { defineArea(chequeArea); }
};

const RegisterForm<TfrmCariTanimlar> accountDocumentTypes{"TfrmCariTanimlar"};
const RegisterForm<TfrmBankaTanimlari> bankDocumentTypes{"TfrmBankaTanimlari"};
const RegisterForm<TfrmKasaTanimlari> cashDocumentTypes{"TfrmKasaTanimlari"};
const RegisterForm<TfrmPersonelTanim> personnelDocumentTypes{"TfrmPersonelTanim"};
const RegisterForm<TfrmCekSenetTanim> chequeDocumentTypes{"TfrmCekSenetTanim"};

} // namespace kavrel
