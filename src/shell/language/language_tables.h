#pragma once

/// LANGUAGEFILE holds each Turkish text once, with its translations; LANGUAGEFILEINDEX records the places where a
/// text is shown, each of which may have a translation of its own. This file serves the port `translator`.
namespace kavrel {

/// The form codes under which the texts without a form are recorded.
enum TextGroup { MenuTexts = 10001, MessageTexts = 10002, OperatorPanelTexts = 10003 };

/// Adds to LANGUAGEFILE the program's named messages, and the texts of `english.tsv`, that it lacks.
void RegisterMessageTexts();

/// Has the tables read again, after they were edited.
void forgetTranslations();

} // namespace kavrel
