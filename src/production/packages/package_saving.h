#pragma once

namespace kavrel {
struct DocumentDraft;
}

/// A production package is a document of no kind saved into its own table (PPACKAGE, keyed by PPACKAGEID and numbered
/// by PPACKAGENO), whose movements and whose hold on the packages that it repacks are its kind's rules.
namespace kavrel::production {

/// Makes the draft a package's: its kind and its table, whose rules keep the number that its writer gave it, check no
/// stock and post it.
void draftAsPackage(DocumentDraft& draft);

} // namespace kavrel::production
