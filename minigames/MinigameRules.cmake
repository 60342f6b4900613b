# Engine-free minigame code: board rules, level writers and brute-force
# oracles, one unit per minigame under minigames/rules/. The engine's library
# compiles them with the rest of minigames/; the placeholder generator, which
# does not link the engine, compiles them too and writes the level files.
file(GLOB TESMI_MINIGAME_RULES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/minigames/rules/*.cpp)
