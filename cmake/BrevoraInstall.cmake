# What `cmake --install <build> --prefix <P>` puts where (GNUInstallDirs):
#   <bindir>                  the programs a user runs: brevora, hotsync,
#                             albumet, vantapc
#   <libdir>/brevora          the suite's own libraries, which no other
#                             program links: those the programs link, and
#                             those found beside libtabrelpc.so at run time
#                             (the windows, the phone sync engine, the support
#                             library the engine loads, the two conduit
#                             plug-ins that brevora registers with hotsync,
#                             and the picture component the document
#                             conduit loads from beside itself)
#   <datadir>/applications    the desktop entries of the three window programs
#   <datadir>/icons/hicolor/scalable/apps   their icons
# The installed files find each other by relative RPATHs ($ORIGIN), so the
# prefix may be moved as a whole; the build tree keeps its own RPATHs and is
# never needed by what is installed. Test programs, benchmarks and probes are
# not installed.
include(GNUInstallDirs)

set(BREVORA_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/brevora)
file(RELATIVE_PATH brevora_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/brevora)

set(brevora_programs brevora hotsync_program albumet vantapc)
set(brevora_libraries
  brevora-platform hotsync brevora-qt tabrelc tabrelpc
  tabrel_forms slidr_dialog bvsync tabrel scriv scriv_pictures)

set_target_properties(${brevora_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${brevora_bin_to_lib}")
set_target_properties(${brevora_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${brevora_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${brevora_libraries} LIBRARY DESTINATION ${BREVORA_INSTALL_LIBDIR})

# Each window program's desktop entry and icon lie beside its main.cpp.
foreach(program frontend/brevora/brevora album/app/albumet remote/app/vantapc)
  install(FILES ${CMAKE_SOURCE_DIR}/${program}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/${program}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endforeach()
