rwgl_add_test(rwgl_parameter_tests
    processor/ParameterLayoutTest.cpp)

rwgl_add_test(rwgl_processor_tests
    support/ProcessorTestAccess.h
    processor/PresetStateRig.h
    processor/ProcessorLifecycleTest.cpp
    processor/SignalChainTest.cpp
    processor/EditorHandoffTest.cpp
    processor/UndoOperationsTest.cpp)

rwgl_add_test(rwgl_factory_preset_tests
    processor/FactoryPresetsTest.cpp)

rwgl_add_test(rwgl_state_tests
    processor/StateTestSupport.h
    processor/StateTestSupport.cpp
    processor/PresetStateRig.h
    support/TemporaryHome.h
    support/TemporaryHome.cpp
    processor/HostStateTest.cpp
    processor/ParameterTreeTest.cpp
    processor/StateRestoreGuardTest.cpp
    support/CommaLocale.h
    support/PendingMessages.h
    support/Utf16Text.h
    processor/ProgramsAndSnapshotsTest.cpp
    processor/UserPresetFilesTest.cpp
    processor/DesktopTrashTest.cpp
    processor/FolderOpenerTest.cpp
    processor/SafeXmlTest.cpp)
