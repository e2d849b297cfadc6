#include "edocuments/providers/alias_list.h"

namespace kavrel {

AliasList::AliasList()
    : TupMemoryData({{"rowno", ftInteger, 0, "Sıra No"},
                     {"etiket", ftString, 0, "GİB Etiket"},
                     {"kamuKurulusu", ftBoolean, 0, "Kamu?"},
                     {"kayitZamani", ftString, 20, "Kayıt Zamanı"},
                     {"unvan", ftString, 0, "Ünvan"},
                     {"vergiTcKimlikNo", ftString, 20, "VKN"},
                     {"subeli", ftBoolean, 0, "Şube"},
                     {"Sec", ftBoolean, 0, "Seç"},
                     {"iseDesPatch", ftBoolean, 0, "e-İrsaliye"}}) {
    BeforePost += [this] { wasEdited = State() == dsEdit; };
    AfterPost += [this] {
        if (wasEdited && FieldByName("Sec").AsBoolean())
            keepOneChosen();
    };
}

void AliasList::keepOneChosen() {
    Field& ticked = FieldByName("Sec");
    const Field& ofDispatches = FieldByName("iseDesPatch");
    const Bookmark chosen = GetBookmark();
    const bool replacesAll = ofDispatches.AsBoolean();
    forEach([&] {
        if (GetBookmark() != chosen && ticked.AsBoolean() && (replacesAll || !ofDispatches.AsBoolean())) {
            Edit();
            ticked = false;
            Post();
        }
    });
}

void SetBranchFlags(DataSet& list) {
    list.setSort("vergiTcKimlikNo, rowno");
    QString previousOfInvoices, previousOfDispatches;
    for (DataSet& row : list) {
        QString& previous = row["iseDesPatch"].AsBoolean() ? previousOfDispatches : previousOfInvoices;
        const QString number = row["vergiTcKimlikNo"].AsString();
        if (std::exchange(previous, number) == number) {
            row.Edit();
            row["subeli"] = true;
            row.Post();
        }
    }
}

} // namespace kavrel
