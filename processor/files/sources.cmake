target_sources(RWGlide04 PRIVATE
    processor/files/FolderOpener.h
    processor/files/FolderOpener.cpp
    processor/files/SafeXml.h
    processor/files/SafeXml.cpp
    processor/files/RegularFile.h
    processor/files/RegularFile.cpp
    processor/files/DurableFileWriter.h
    processor/files/DurableFileWriter.cpp
    processor/files/DesktopTrash.h
    processor/files/DesktopTrash.cpp)
