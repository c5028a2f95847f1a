# The text table, compiled into verbarium_core as :/texts/texts.tsv. Not
# compressed: read at every start, it would bring the decompressor's code in.
qt_add_resources(verbarium_core "verbarium_texts"
    PREFIX "/texts"
    OPTIONS --no-compress
    BASE "${CMAKE_SOURCE_DIR}/resources/texts"
    FILES "${CMAKE_SOURCE_DIR}/resources/texts/texts.tsv")
