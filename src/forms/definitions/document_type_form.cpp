#include "forms/definitions/document_type_form.h"

#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/dialogs/barred_users.h"

#include <QScopeGuard>

namespace kavrel {

/// One of the user's default types of a kind.
struct TfrmUpEvrakTanim::DefaultBox {
    const char* name;
    const char* caption;
    const char* column;         ///< of USERDEFAULT
    const char* flag = nullptr; ///< what a type must have ticked to be this default
    const char* refusal = nullptr;
};

std::span<const TfrmUpEvrakTanim::DefaultBox> TfrmUpEvrakTanim::defaultBoxes() {
    static constexpr DefaultBox boxes[] = {
        {"cbDefaultDocumentType", "Varsayılan Evrak Türü", "DOCUMENTTYPEID"},
        {"cbDefaultEFatDocumentType", "Varsayılan e-Fatura Evrak Türü", "DOCUMENTTYPEIDEFAT", "EFAT",
         "EFatura İşaretlenmemiş"},
        {"cbDefaultEArsDocumentType", "Varsayılan e-Arşiv Evrak Türü", "DOCUMENTTYPEIDEARS", "EARS",
         "EArşiv İşaretlenmemiş"},
        {"cbDefaultEIrsDocumentType", "Varsayılan e-İrsaliye  Evrak Türü", "DOCUMENTTYPEIDEIRS", "EDESPATCH",
         "e-İrsaliye İşaretlenmemiş"},
    };
    return boxes;
}

TfrmUpEvrakTanim::TfrmUpEvrakTanim() {
    Inline strip;
    for (const DefaultBox& box : defaultBoxes())
        strip.add(Check{add<TupCheckBox>(box.name), box.caption}.onChange([this, &box] { storeDefault(box); }));
    pnlDefaultDocument.append({strip.add(Stretch{}).named("pnlVarsayilanEvraklar"),
                               Group{" Not ", Memo{memoNot}.noLabel().height(3)}.named("gbNot").hidden()});
    pnlDefaultDocument.Visible = false;
    pnlDefaultDocument.Weight = 0;
    pnlPages.append(pnlDefaultDocument);
    pmIslemler.item("miKullaniciYetkileri", "Kullanıcı Yetkileri", [this] { miKullaniciYetkileriClick(); })
        .icon("users");
}

TupQuery& TfrmUpEvrakTanim::documentTypes(const DocumentKindPage& kind, const std::vector<Column>& columns) {
    std::vector<Column> shown{Column{"DOCUMENTTYPE", "Evrak Türü"}.required().width(26)};
    shown.insert(shown.end(), columns.begin(), columns.end());
    TupQuery& types = definition({.key = QString("DocumentType_%1").arg(kind.root),
                                  .caption = kind.caption,
                                  .table = "DOCUMENTTYPE",
                                  .id = "DOCUMENTTYPEID",
                                  .where = QString("ROOT = %1").arg(kind.root),
                                  .heading = kind.heading},
                                 shown);
    kinds_[&types] = kind;
    types.OnNewRecord += [&types, root = kind.root] { types["ROOT"] = root; };
    types.OnCalcFields += [this, &types] { OnCalcFields(types); };
    types.AfterScroll += [this] { showDefaults(); };
    types.AfterPost += [this] { dropDefaultsWithoutFlag(); };
    return types;
}

void TfrmUpEvrakTanim::focusFirstDefinition() {
    for (tmpModul.First(); !tmpModul.Eof() && tmpModul["PAGEKEY"].AsString().isEmpty();)
        tmpModul.Next();
}

// The page

const DocumentKindPage* TfrmUpEvrakTanim::shownKind() const {
    const auto found = kinds_.find(qryMaster);
    return found == kinds_.end() ? nullptr : &found->second;
}

bool TfrmUpEvrakTanim::pageEdits(const QString& fieldName) {
    const auto isItsEdit = [&](const CustomEdit* edit) {
        return edit->dataSet() == qryMaster && edit->DataField() == fieldName;
    };
    return viewOf(*qryMaster)->findColumn(fieldName) || std::ranges::any_of(all<CustomEdit>(), isItsEdit);
}

void TfrmUpEvrakTanim::SayfaGoster(const QString& pageKey) {
    {
        const Override loading(OnLoadPage, true);
        memoNot.bind(nullptr, {});
        TfrmupSablonTanim::SayfaGoster(pageKey);
        const DocumentKindPage* kind = shownKind();
        if (!kind)
            return;
        for (const DefaultBox& box : defaultBoxes())
            get<Control>(box.name).Visible = !box.flag || pageEdits(box.flag);
        get<Control>("gbNot").Visible = kind->hasNotes;
        if (kind->hasNotes)
            memoNot.bind(&dsMaster, "NOTES");
        qryUserDefault.open(session().CompanyId, session().UserId, kind->root);
        if (qryUserDefault["DOCUMENTTYPEID"].AsInteger() > 0)
            flagUserDefault();
    }
    showDefaults();
}

void TfrmUpEvrakTanim::SetButtons() {
    TfrmupSablonTanim::SetButtons();
    pnlDefaultDocument.Visible = shownKind() != nullptr;
    // A type that is not stored yet has no id to be a default by.
    get<Control>("pnlVarsayilanEvraklar").Enabled =
        qryMaster && qryMaster->State() != dsInsert && !qryMaster->IsEmpty();
}

// The user's defaults

/// The company's flag follows the user who looked at the page last.
void TfrmUpEvrakTanim::flagUserDefault() {
    const int changed =
        db().execute(R"(
        UPDATE DOCUMENTTYPE SET DEFAULTDOCUMENTTYPE = CASE WHEN DOCUMENTTYPEID = :ID THEN 1 ELSE 0 END
        WHERE COMPANYID = :CI AND ROOT = :ROOT
          AND ISNULL(DEFAULTDOCUMENTTYPE, 0) <> CASE WHEN DOCUMENTTYPEID = :ID THEN 1 ELSE 0 END)",
                     qryUserDefault["DOCUMENTTYPEID"].AsInteger(), session().CompanyId, shownKind()->root);
    if (changed > 0)
        qryMaster->Refresh();
}

void TfrmUpEvrakTanim::showDefaults() {
    if (OnLoadPage || !CanChange || !shownKind())
        return;
    const Override showing(CanChange, false);
    const int typeId = (*qryMaster)["DOCUMENTTYPEID"].AsInteger();
    for (const DefaultBox& box : defaultBoxes())
        get<CustomEdit>(box.name).setChecked(typeId > 0 && qryUserDefault[box.column].AsInteger() == typeId);
}

void TfrmUpEvrakTanim::storeDefault(const DefaultBox& box) {
    if (OnLoadPage || !CanChange)
        return;
    const bool ticked = get<CustomEdit>(box.name).Checked();
    const auto showWhatIsStored = qScopeGuard([this] { guarded([this] { showDefaults(); }); });
    YetkiKontrol(*this, BTNDuzelt, true);
    qryMaster->CheckBrowseMode();
    if (ticked && box.flag && !(*qryMaster)[box.flag].AsBoolean())
        MessageAbort(box.refusal);
    transact(Name, [&] {
        writeUserDefault(box, ticked ? (*qryMaster)["DOCUMENTTYPEID"].AsInteger() : 0);
        if (!box.flag)
            flagUserDefault();
    });
}

void TfrmUpEvrakTanim::writeUserDefault(const DefaultBox& box, int typeId) {
    qryUserDefault.Requery();
    qryUserDefault.Edit();
    qryUserDefault["COMPANYID"] = session().CompanyId;
    qryUserDefault["USERID"] = session().UserId;
    qryUserDefault["FORMID"] = shownKind()->root;
    qryUserDefault[box.column] = typeId;
    qryUserDefault.Post();
}

void TfrmUpEvrakTanim::dropDefaultsWithoutFlag() {
    if (!shownKind())
        return;
    DataSet& type = *qryMaster;
    for (const DefaultBox& box : defaultBoxes()) {
        if (box.flag && !type[box.flag].AsBoolean() &&
            qryUserDefault[box.column].AsInteger() == type["DOCUMENTTYPEID"].AsInteger())
            writeUserDefault(box, 0);
    }
    showDefaults();
}

// Barring users from a type

void TfrmUpEvrakTanim::MainPopupMenuOnPopup() {
    TfrmupSablonTanim::MainPopupMenuOnPopup();
    showMenuItem("miKullaniciYetkileri",
                 session().AdminMode && shownKind() && qryMaster->State() == dsBrowse && !qryMaster->IsEmpty());
}

void TfrmUpEvrakTanim::miKullaniciYetkileriClick() {
    editBarredUsers("DOCUMENTTYPEACCESS", "DOCUMENTTYPEID", (*qryMaster)["DOCUMENTTYPEID"].AsInteger());
}

} // namespace kavrel
