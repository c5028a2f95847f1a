# The text table, compiled into verbarium_core as :/texts/texts.tsv.
qt_add_resources(verbarium_core "verbarium_texts"
    PREFIX "/texts"
    BASE "${CMAKE_SOURCE_DIR}/resources/texts"
    FILES "${CMAKE_SOURCE_DIR}/resources/texts/texts.tsv")
