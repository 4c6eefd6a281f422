# The fuzz targets and the libraries each links; shared by the libFuzzer build and the seed replay
# in the tests.
set(KVADREL_FUZZ_CIELE fuzz_xml_zaznam fuzz_zip fuzz_index_zalohy fuzz_stranka fuzz_tabulky fuzz_pdf fuzz_nazvy fuzz_pdf_vstup
    fuzz_anonymizacia)
foreach(ciel ${KVADREL_FUZZ_CIELE})
  set(KVADREL_FUZZ_KNIZNICE_${ciel} kvadrel_core)
endforeach()
set(KVADREL_FUZZ_KNIZNICE_fuzz_stranka kvadrel_app kvadrel_core)
set(KVADREL_FUZZ_KNIZNICE_fuzz_pdf kvadrel_pdf kvadrel_core)
set(KVADREL_FUZZ_KNIZNICE_fuzz_nazvy kvadrel_subory kvadrel_core)
