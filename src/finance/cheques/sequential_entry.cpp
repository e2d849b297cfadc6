#include "finance/cheques/sequential_entry.h"

#include "core/data/field_copy.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"

namespace kavrel {

QDate nextDueDate(const QDate& previous, int dayOfMonth, int interval) {
    if (dayOfMonth >= 1) {
        const QDate nextMonth = previous.addMonths(1);
        return QDate(nextMonth.year(), nextMonth.month(), 1).addDays(dayOfMonth - 1);
    }
    return interval > 0 ? previous.addDays(interval) : previous;
}

QString nextSerialNumber(const QString& serial) {
    if (serial.isEmpty())
        return {};
    qsizetype start = serial.size();
    while (start > 0) {
        const QChar digit = serial[start - 1];
        const bool last = start == serial.size();
        if ((digit >= u'1' && digit <= u'9') || (digit == u'0' && last))
            --start;
        else
            break;
    }
    const QString number = serial.mid(start);
    QString prefix = serial.left(start);
    if (number.isEmpty())
        return serial;
    const QString increased = QString::number(number.toLongLong() + 1);
    if (increased.size() > number.size() && prefix.endsWith(u'0'))
        prefix.chop(1);
    return prefix + increased;
}

namespace {

/// "Sıralı Giriş": a run of papers of one amount, due one interval apart.
class TfrmCekSenetSiraliGiris final : public TfrmupDBForm {
public:
    TupMemoryData& tmpData = add<TupMemoryData>("tmpData").with({{"BASTARIH", ftDateTime},
                                                                 {"AYGUNU", ftInteger},
                                                                 {"ARALIK", ftInteger},
                                                                 {"CURRCODE", ftString, 5},
                                                                 {"TUTAR", ftFloat},
                                                                 {"ADET", ftInteger},
                                                                 {"BANKNAME", ftString, 50},
                                                                 {"BANKBRANCH", ftString, 20},
                                                                 {"BANKCITY", ftString, 30},
                                                                 {"BANKBILLNO", ftString, 50},
                                                                 {"BANKCHEQUENO", ftString, 16}});

private:
    void define() override {
        Caption = "Sıralı Giriş";
        tmpData.Open();
        tmpData.Append();
        tmpData["BASTARIH"] = QDateTime(ServerDate(), QTime());
        tmpData["CURRCODE"] = session().SystemDoviz;
        tmpData["AYGUNU"] = tmpData["ARALIK"] = tmpData["ADET"] = 0;
        tmpData["CURRCODE"].LookupKeyFields = "CURRCODE";
        layout({Columns{Fields{DateEdit{"BASTARIH", "Başlangıç Tarihi"},
                               Inline{Number{"AYGUNU", "Ayın"}.named("EDTAYGUNU").width(4), Label{"Günü veya "},
                                      Number{"ARALIK"}.noLabel().named("EDTARALIK").width(4), Label{"Gün Aralıkla"}},
                               Choice{"CURRCODE", "Döviz"}, Number{"TUTAR", "Tutar"}.named("EDTTUTAR"),
                               Number{"ADET", "Çek Adedi"}.named("EDTADET")},
                        Group{" Banka Bilgileri ",
                              Fields{Edit{"BANKNAME", "Banka Adı"}.named("EDTBANKNAME"),
                                     Edit{"BANKBRANCH", "Banka Şube"}, Edit{"BANKCITY", "Banka Şehir"},
                                     Edit{"BANKBILLNO", "Banka Hesap No"}, Edit{"BANKCHEQUENO", "Banka Çek No"}}}}
                    .on(tmpData),
                Buttons{OkButton{[this] { tmpData.CheckBrowseMode(); }, "Oluştur"}.named("btnOlustur"),
                        CancelButton{"Vazgeç"}}});
    }
};

const RegisterForm<TfrmCekSenetSiraliGiris> sequentialEntry{"TfrmCekSenetSiraliGiris"};

} // namespace

bool enterPapersInSequence(DataSet& lines, const QDate& slipDate, const QString& caption, int formCode) {
    if (lines.editing())
        lines.Cancel();
    const Owned<> form = makeFormWithCode("TfrmCekSenetSiraliGiris", formCode);
    auto& dialog = static_cast<TfrmCekSenetSiraliGiris&>(*form);
    if (!caption.isEmpty())
        dialog.Caption = caption;
    if (dialog.ShowModal() != mrOk)
        return false;
    DataSet& data = dialog.tmpData;
    QDate due = data["BASTARIH"].AsDateTime().date();
    for (int paper = 1; paper <= data["ADET"].AsInteger(); ++paper) {
        if (paper > 1)
            due = nextDueDate(due, data["AYGUNU"].AsInteger(), data["ARALIK"].AsInteger());
        lines.Append();
        KarsilikliAlanYaz(data, lines);
        lines["CURRTOTAL"] = data["TUTAR"].AsFloat();
        lines["TOTAL"] = data["TUTAR"].AsFloat();
        lines["DUEDATE"] = lines["DUEOPSDATE"] = QDateTime(due, QTime());
        lines["DUEDAY"] = slipDate.daysTo(due);
        lines.Post();
    }
    return true;
}

} // namespace kavrel
