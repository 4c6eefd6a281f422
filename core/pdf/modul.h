// Writing PDFs and reading the invoices embedded in them need cairo, FreeType and qpdf, which with the
// libraries they pull in are most of what a process would load at start. In the native build that code
// is a module of its own (kvadrel-pdf.so), loaded the first time a PDF is written or read, so that a
// command which touches no PDF never loads them. The functions of pdf.h, pdf_xml.h and
// intake/pdf_prilohy.h are called as usual; this tells whether they can work.
#pragma once

#include <optional>
#include <string>

namespace kvadrel {

// Why PDFs cannot be written or read here (the module is missing or belongs to another build);
// nothing when they can. The first call loads the module.
std::optional<std::string> chybaModuluPdf();

}  // namespace kvadrel
