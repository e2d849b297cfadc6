#pragma once

#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"

namespace kavrel {

/// What the instalment sale gives the collection of a customer's notes.
struct CollectionRequest {
    int actId = 0;
    QString actName;
    int VCashId = 0;       ///< of the sale, where cash goes unless the user names another
    int VDocumentType = 0; ///< of the sale: its note portfolio and its due-difference rate
    int VMasterReceiptId = 0;
};

/// A customer pays what is due on the notes of instalment sales, in cash, by transfer and by cards; the payment
/// goes to the notes in the order they fall due, and overdue notes may be charged a due difference.
class TfrmTaksitliSatisSntTahsil final : public TfrmupDBForm {
public:
    explicit TfrmTaksitliSatisSntTahsil(CollectionRequest request);

private:
    CollectionRequest request;
    double VVadeFarki = 0;
    int SenetCashId = 0;
    TupMemoryData& tmpSenetList = add<TupMemoryData>("tmpSenetList");
    TupMemoryData& tmpNakit = add<TupMemoryData>("tmpNakit");
    TupMemoryData& tmpHavale = add<TupMemoryData>("tmpHavale");
    TupMemoryData& tmpKredi = add<TupMemoryData>("tmpKredi");
    TupQuery& qryOdenenler = add<TupQuery>("qryOdenenler");
    TupQuery& qryTumSenetler = add<TupQuery>("qryTumSenetler");
    TupPageControl& pcSenetler = add<TupPageControl>("pcSenetler");
    bool spreading = false;

    void define() override;
    void FormShow() override;
    void FormKeyDown(KeyEvent& key) override;
    void readNotes();
    void previewSpread();
    double dueNow() const;
    void save();
};

/// The collections of a customer's notes, any of which can be taken back.
class TfrmTaksitliSatisSntIptal final : public TfrmupDBForm {
public:
    explicit TfrmTaksitliSatisSntIptal(int actId);

private:
    int actId;
    TupQuery& qryTahsilatlar = add<TupQuery>("qryTahsilatlar");

    void define() override;
    void FormShow() override;
    void deleteCollection();
};

/// Goods that a customer of instalment sales gives back: a return invoice for them, the unpaid notes handed back,
/// and new notes for what the customer still owes, each made in its own document's screen.
class TfrmTaksitliSatisIade final : public TfrmupDBForm {
public:
    TfrmTaksitliSatisIade(int actId, int senetCashId);

private:
    int ActId, SenetCashId;
    double balance = 0;
    TupMemoryData& tmpStokList = add<TupMemoryData>("tmpStokList");
    TupMemoryData& tmpSenetList = add<TupMemoryData>("tmpSenetList");
    TupMemoryData& tmpInvPay = add<TupMemoryData>("tmpInvPay");
    TupMemoryData& tmpInvPaySenet = add<TupMemoryData>("tmpInvPaySenet");
    bool planning = false;

    void define() override;
    void FormShow() override;
    void readBalance();
    void readNotes();
    void planNotes();
    void stockChanged();
    void returnInvoice();
    void handBackNotes();
    void newNotes();
};

} // namespace kavrel
