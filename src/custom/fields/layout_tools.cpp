// The tools with which a special user arranges the user fields of a card.
#include "custom/fields/layout_tools.h"

#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/screens/abort.h"
#include "core/screens/dispatcher.h"
#include "forms/base/root_form.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "platform/os/paths.h"
#include "platform/ui/layout.h"

#include <QLockFile>

namespace kavrel::userfields {
namespace {

class TfrmAskTabName final : public TfrmUpForm {
public:
    TfrmAskTabName(const QString& current, ChoiceItems pages) : current_(current), pages_(std::move(pages)) {}

    TupTextEdit& edtMevcut = add<TupTextEdit>("edtMevcut");
    TupImageComboBox& cmbSekme = add<TupImageComboBox>("cmbSekme");

private:
    QString current_;
    ChoiceItems pages_;

    void define() override {
        Caption = "Sekme Adını Seçiniz";
        WindowSize = {460, 200};
        layout({
            Fields{Edit{edtMevcut, "Mevcut Sekme Başlığı"}.readOnly().value(current_),
                   Choice{cmbSekme, "Uygun Sekme Adı", pages_}.kind(EditKind::Combo)},
            Buttons{Stretch{}, Button{"btnOnayla", "Onayla"}.result(mrOk).primary(),
                    Button{"btnIptal", "İptal"}.result(mrCancel).cancels()},
        });
    }
};

struct AlignChoice {
    FieldLayout::Align align;
    const char* button;
    const char* caption;
};
constexpr AlignChoice acrossChoices[] = {{FieldLayout::Align::Start, "btnYataySol", "Sola"},
                                         {FieldLayout::Align::End, "btnYataySag", "Sağa"},
                                         {FieldLayout::Align::Centre, "btnYatayOrta", "Ortaya"},
                                         {FieldLayout::Align::Page, "btnYataySayfa", "Sayfaya Göre"},
                                         {FieldLayout::Align::Client, "btnYatayTam", "Tam Genişlik"}};
constexpr AlignChoice downChoices[] = {{FieldLayout::Align::Start, "btnDikeyUst", "Üste"},
                                       {FieldLayout::Align::End, "btnDikeyAlt", "Alta"},
                                       {FieldLayout::Align::Centre, "btnDikeyOrta", "Ortaya"},
                                       {FieldLayout::Align::Client, "btnDikeyTam", "Tam Yükseklik"},
                                       {FieldLayout::Align::Page, "btnDikeySayfa", "Sayfaya Göre"}};

template <size_t N>
QString captionOf(FieldLayout::Align align, const AlignChoice (&choices)[N]) {
    for (const AlignChoice& choice : choices) {
        if (choice.align == align)
            return choice.caption;
    }
    return {};
}

/// The fields of one page with what the user may change of them.
class TnewLayoutControlCustomizeForm final : public TfrmUpForm {
public:
    TnewLayoutControlCustomizeForm(FieldLayout& layout, size_t page, const PageDesignActions& actions)
        : layout_(layout), page_(page), actions_(actions) {}

private:
    FieldLayout& layout_;
    size_t page_;
    const PageDesignActions& actions_;
    bool modified_ = false;
    TupMemoryData& tmpItems = add<TupMemoryData>("tmpItems")
                                  .with({{"FIELDNAME", ftWideString, 50, "Alan Adı"},
                                         {"CAPTION", ftWideString, 50, "Başlık"},
                                         {"WIDTH", ftInteger, 0, "Genişlik"},
                                         {"HEIGHT", ftInteger, 0, "Yükseklik"},
                                         {"ACROSS", ftWideString, 20, "Yatay Hizalama"},
                                         {"DOWN", ftWideString, 20, "Dikey Hizalama"}});

    void define() override {
        Caption = "Özelleştir (" + layout_.pages[page_].caption + ")";
        WindowSize = {780, 440};
        tmpItems.Open();
        fill();
        PopupMenu& menu = add<PopupMenu>("pmItems");
        menu.item("miAlanSil", "Kullanıcı tanımlı alanı Sil..", [this] { removeField(); });
        menu.item("miSekmeTasi", "Farklı bir Sekmeye Taşı", [this] { moveField(); });
        layout({
            Toolbar{Button{"btnYukari", "", [this] { shift(-1); }}.icon("up").hint("Yukarı"),
                    Button{"btnAsagi", "", [this] { shift(1); }}.icon("down").hint("Aşağı"), Separator{},
                    Button{"btnAlanSil", "Kullanıcı tanımlı alanı Sil..", [this] { removeField(); }}.icon("delete"),
                    Button{"btnSekmeTasi", "Farklı bir Sekmeye Taşı", [this] { moveField(); }}.icon("transfer")},
            alignButtons("Yatay Hizalama", acrossChoices, &FieldLayout::Entry::across),
            alignButtons("Dikey Hizalama", downChoices, &FieldLayout::Entry::down),
            Grid{tmpItems,
                 {Column{"FIELDNAME"}.readOnly().width(16), Column{"CAPTION"}.width(24), Column{"WIDTH"}.width(8),
                  Column{"HEIGHT"}.width(8), Column{"ACROSS"}.readOnly().width(15),
                  Column{"DOWN"}.readOnly().width(15)}}
                .fixedRows()
                .multiSelect()
                .menu(menu)
                .named("grdItems"),
            Buttons{Stretch{}, Button{"btnKapat", "Kapat", [this] { close(); }}.cancels()},
        });
        tmpItems.AfterPost += [this] { takeRows(); };
    }

    template <size_t N>
    Item alignButtons(const QString& caption, const AlignChoice (&choices)[N],
                      FieldLayout::Align FieldLayout::Entry::*side) {
        Toolbar buttons{Label{caption + ":"}};
        for (const AlignChoice& choice : choices)
            buttons.add(Button{choice.button, choice.caption,
                               [this, side, align = choice.align] { alignChosen(side, align); }});
        return buttons;
    }

    void fill() {
        const Override quiet(filling_, true);
        tmpItems.EmptyTable();
        for (const FieldLayout::Entry& entry : layout_.pages[page_].entries)
            tmpItems.append({{"FIELDNAME", entry.field},
                             {"CAPTION", entry.caption},
                             {"WIDTH", entry.width},
                             {"HEIGHT", entry.height},
                             {"ACROSS", captionOf(entry.across, acrossChoices)},
                             {"DOWN", captionOf(entry.down, downChoices)}});
        tmpItems.First();
    }

    /// Every selected field takes the alignment.
    void alignChosen(FieldLayout::Align FieldLayout::Entry::*side, FieldLayout::Align align) {
        tmpItems.CheckBrowseMode();
        std::vector<FieldLayout::Entry>& entries = layout_.pages[page_].entries;
        const int current = tmpItems.currentRow();
        for (const int record : get<TupAdvGrid>("grdItems").view().selectedRecords()) {
            if (record >= 0 && record < int(entries.size()))
                entries[size_t(record)].*side = align;
        }
        fill();
        tmpItems.moveTo(current);
        setModified();
    }

    void takeRows() {
        if (filling_)
            return;
        std::vector<FieldLayout::Entry>& entries = layout_.pages[page_].entries;
        for (const DataRow row : tmpItems.rows()) {
            for (FieldLayout::Entry& entry : entries) {
                if (entry.field == row["FIELDNAME"].AsString()) {
                    entry.caption = row["CAPTION"].AsString();
                    entry.width = row["WIDTH"].AsInteger();
                    entry.height = row["HEIGHT"].AsInteger();
                }
            }
        }
        setModified();
    }

    void setModified() {
        if (!std::exchange(modified_, true))
            Caption = Caption() + " *";
    }

    QString current() const { return tmpItems.IsEmpty() ? QString() : tmpItems["FIELDNAME"].AsString(); }

    void shift(int step) {
        tmpItems.CheckBrowseMode();
        std::vector<FieldLayout::Entry>& entries = layout_.pages[page_].entries;
        const int from = tmpItems.currentRow(), to = from + step;
        if (from < 0 || to < 0 || to >= int(entries.size()))
            return;
        std::swap(entries[from], entries[to]);
        fill();
        tmpItems.moveTo(to);
        setModified();
    }

    void removeField() {
        const QString field = current();
        if (!field.isEmpty() && actions_.deleteField(field)) {
            fill();
            setModified();
        }
    }

    void moveField() {
        const QString field = current();
        if (!field.isEmpty() && actions_.moveField(field)) {
            fill();
            setModified();
        }
    }

    void close() {
        tmpItems.CheckBrowseMode();
        if (modified_ && MsgSor("Değişiklikler oldu. Düzenin kaydedilmesi önerilir. Kaydetmek ister misiniz?"))
            actions_.save();
        ModalResult = mrOk;
    }

    bool filling_ = false;
};

} // namespace

std::optional<QString> askPageName(const QString& current, const QString& definedTable) {
    ChoiceItems pages;
    try {
        const TupQuery names("SELECT DISTINCT ISNULL(TABLOACIKLAMA, '') AS PageName FROM KULLANICIALANLAR WHERE "
                             "TABLOADI = :T",
                             definedTable);
        for (const DataRow row : names.rows())
            pages.push_back({row["PageName"].AsString(), row["PageName"].AsString()});
    } catch (const Error& error) {
        logFailure("ExAskTabCr001 : ", error);
        throw;
    }
    const Override noCode(dispatcher().OnExecuteFormTag, 0);
    auto dialog = makeForm<TfrmAskTabName>(nullptr, current, pages);
    if (dialog->ShowModal() != mrOk)
        return std::nullopt;
    return dialog->cmbSekme.Text().trimmed();
}

void designPage(FieldLayout& layout, size_t page, const PageDesignActions& actions) {
    // One designer at a time on the user's desktop, in this program or in another one.
    QLockFile designing(dataFolder() + "field-layout-designer.lock");
    if (!designing.tryLock(0))
        MessageAbort(
            "Tasarım düzenleme aracı, ancak bir sekme için çalışmaktadır\r\nDiğer Tasarım araçlarını kapatınız");
    const Override noCode(dispatcher().OnExecuteFormTag, 0);
    makeForm<TnewLayoutControlCustomizeForm>(nullptr, layout, page, actions)->ShowModal();
}

void deleteUserField(const QString& definedTable, const QString& field) {
    // Both or neither: a definition without its column, or a column without its definition, would be lost to the card.
    inTransaction([&] {
        try {
            db().execute("DELETE FROM KULLANICIALANLAR WHERE TABLOADI = :T AND ALANADI = :F", definedTable, field);
        } catch (const Error& error) {
            logFailure("ExDel001 : ", error);
            throw;
        }
        try {
            db().execute("ALTER TABLE \"" + valueTable(definedTable) + "\" DROP COLUMN \"" + checkedFieldName(field) +
                         "\"");
        } catch (const Error& error) {
            logFailure("ExDel002 : ", error);
            throw;
        }
    });
    try {
        removeStraySpecialCodes(definedTable);
    } catch (const Error& error) {
        logFailure("ExDel003 : ", error);
    }
}

void moveUserField(const QString& definedTable, const QString& field, const QString& page) {
    db().execute("UPDATE KULLANICIALANLAR SET TABLOACIKLAMA = :PAGE WHERE TABLOADI = :T AND ALANADI = :F", page,
                 definedTable, field);
}

} // namespace kavrel::userfields
