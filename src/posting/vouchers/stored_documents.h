#pragma once

#include "core/documents/root_record.h"
#include "platform/data/port.h"

/// The vouchers of documents that no form has open.
namespace kavrel {

/// A stored document of the current period, read by its kind's row of TRANSROOT.
class PostableDocument {
public:
    PostableDocument(int root, int rootId);

    bool exists() const { return !header.IsEmpty(); }
    bool hasVoucher() const { return header["ACCCHECK"].AsBoolean(); }

    /// By the routine of its kind; see document_vouchers.h.
    bool makeVoucher(bool TopluIslem);
    /// False, after telling the user, when the voucher is locked or cannot be deleted.
    bool removeVoucher();

private:
    TupQuery header, lines;
    TRootRecord document;
};

class ChequeVouchers {
public:
    virtual ~ChequeVouchers() = default;
    /// Of an entry or issue slip, and of a movement slip.
    virtual bool CSGirisMuhasebe(const TRootRecord& ROOT, bool TopluIslem) = 0;
    virtual bool CSHareketMuhasebe(const TRootRecord& ROOT, bool TopluIslem) = 0;
};
inline Port<ChequeVouchers> chequeVouchers{"Çek ve senet muhasebeleştirme"};

class FreelanceVouchers {
public:
    virtual ~FreelanceVouchers() = default;
    virtual bool SMMMuhasebe(const TRootRecord& ROOT, bool TopluIslem) = 0;
};
inline Port<FreelanceVouchers> freelanceVouchers{"Serbest meslek makbuzu muhasebeleştirme"};

} // namespace kavrel
