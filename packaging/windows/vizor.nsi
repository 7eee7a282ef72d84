; The Windows installer: makensis -DVERSION=2.1.2 -DFOLDER=build/windows/Vizor -DOUTFILE=vizor-setup.exe vizor.nsi
; Installs the folder that the windows-folder target puts together into Program Files, adds a
; Start-menu entry and "Open with" for pictures, and an uninstaller. Each user's program folder
; (%LOCALAPPDATA%\Vizor, guests' records and scans) is never touched by either.
; /S installs and uninstalls without questions.
; A 64-bit installer, like the program: it also runs under a Wine without 32-bit support.
Target amd64-unicode
!ifndef VERSION | FOLDER | OUTFILE
!error "makensis needs -DVERSION=..., -DFOLDER=... and -DOUTFILE=..."
!endif

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vizor"
!define APP_KEY "Software\Classes\Applications\vizor.exe"

Name "Vizor ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Vizor"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ManifestDPIAware true

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Turkish"

; The picture types a clerk may open with Vizor from the Explorer.
!macro PictureTypes MACRO
    !insertmacro ${MACRO} ".jpg"
    !insertmacro ${MACRO} ".jpeg"
    !insertmacro ${MACRO} ".png"
    !insertmacro ${MACRO} ".bmp"
!macroend

!macro AddOpenWith EXTENSION
    WriteRegStr HKLM "${APP_KEY}\SupportedTypes" "${EXTENSION}" ""
    WriteRegStr HKLM "Software\Classes\${EXTENSION}\OpenWithList\vizor.exe" "" ""
!macroend

!macro RemoveOpenWith EXTENSION
    DeleteRegKey HKLM "Software\Classes\${EXTENSION}\OpenWithList\vizor.exe"
!macroend

Section "Vizor"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    ; A new version replaces the program's files; what is left of an older one must not mix in.
    RMDir /r "$INSTDIR\bin"
    RMDir /r "$INSTDIR\plugins"
    File /r "${FOLDER}/*"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    CreateDirectory "$SMPROGRAMS\Vizor"
    CreateShortCut "$SMPROGRAMS\Vizor\Vizor.lnk" "$INSTDIR\bin\vizor.exe"

    WriteRegStr HKLM "${APP_KEY}" "FriendlyAppName" "Vizor"
    WriteRegStr HKLM "${APP_KEY}\shell\open\command" "" '"$INSTDIR\bin\vizor.exe" "%1"'
    !insertmacro PictureTypes AddOpenWith

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Vizor"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\vizor.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Vizor\Vizor.lnk"
    RMDir "$SMPROGRAMS\Vizor"
    !insertmacro PictureTypes RemoveOpenWith
    DeleteRegKey HKLM "${APP_KEY}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ; Only what the installer put there goes: a folder chosen by hand may hold other things.
    RMDir /r "$INSTDIR\bin"
    RMDir /r "$INSTDIR\plugins"
    RMDir /r "$INSTDIR\translations"
    RMDir /r "$INSTDIR\share"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
SectionEnd
