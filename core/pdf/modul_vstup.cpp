// The PDF module's one exported name: the table of its functions.
#include "pdf/modul_rozhranie.h"
#include "pdf/pdf.h"
#include "pdf/pdf_xml.h"

extern "C" __attribute__((visibility("default"))) const kvadrel::FunkciePdf* kvadrel_pdf_funkcie() {
  static const kvadrel::FunkciePdf funkcie{KVADREL_PDF_ZNAMKA, &kvadrel::dokladNaPdf, &kvadrel::spojPdf,
                                           &kvadrel::zaznamNaPdf, &kvadrel::prilozXml, &kvadrel::fakturaZPdf};
  return &funkcie;
}
