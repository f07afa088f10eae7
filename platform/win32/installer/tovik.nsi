; The setup program of Tovik for one architecture, built by make_installer.sh
; with Debian's NSIS. It installs for the current user alone, without
; administrator rights: the saver, its demo and (where built) the author's
; tools go to %LOCALAPPDATA%\Programs\Tovik, the saver is made the user's
; screen saver, and Settings, Apps lists its uninstaller. /S installs and
; removes silently; the uninstaller's /REMOVEUSERDATA removes the user's
; own settings and sequences (%APPDATA%\Tovik) too, which it otherwise
; leaves.
;
; Defined by make_installer.sh: ARCH (x86_64 or i686), OUTFILE, ICON, and the
; lists of files FILES_NSH (installed) and REMOVE_NSH (removed, folders
; last).
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovik"
!define DESKTOP "Control Panel\Desktop"

Name "Tovik"
Caption "Tovik screen saver setup"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tovik"
InstallDirRegKey HKCU "${KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show
VIProductVersion 1.0.0.0
VIAddVersionKey /LANG=1033 "ProductName" "Tovik"
VIAddVersionKey /LANG=1033 "FileDescription" "Tovik screen saver setup (${ARCH})"
VIAddVersionKey /LANG=1033 "FileVersion" "1.0"
VIAddVersionKey /LANG=1033 "ProductVersion" "1.0"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 The Tovik developers, MIT License"
Icon "${ICON}"
UninstallIcon "${ICON}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetShellVarContext current
!if "${ARCH}" == "x86_64"
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "This is Tovik for 64-bit Windows; this Windows is 32-bit: use tovik-setup-win32.exe." /SD IDOK
    Abort
  ${EndIf}
!endif
FunctionEnd

Section "Tovik"
  SetOutPath "$INSTDIR"
  !include "${FILES_NSH}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The saver the user had selected comes back when Tovik goes.
  ReadRegStr $0 HKCU "${DESKTOP}" "SCRNSAVE.EXE"
  ${If} $0 != "$INSTDIR\tovik.scr"
    WriteRegStr HKCU "${KEY}" "PreviousScreenSaver" $0
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP}" "SCRNSAVE.EXE" "$INSTDIR\tovik.scr"
  WriteRegStr HKCU "${DESKTOP}" "ScreenSaveActive" "1"

  WriteRegStr HKCU "${KEY}" "DisplayName" "Tovik screen saver"
  WriteRegStr HKCU "${KEY}" "DisplayVersion" "1.0"
  WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\tovik.scr,0"
  WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Uninstall"
  ; What was installed, file by file: anything the user put beside it stays,
  ; and so do the folders that then hold it.
  !include "${REMOVE_NSH}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  ReadRegStr $0 HKCU "${DESKTOP}" "SCRNSAVE.EXE"
  ${If} $0 == "$INSTDIR\tovik.scr"
    ClearErrors
    ReadRegStr $1 HKCU "${KEY}" "PreviousScreenSaver"
    ${If} ${Errors}
    ${OrIf} $1 == ""
      DeleteRegValue HKCU "${DESKTOP}" "SCRNSAVE.EXE"
    ${Else}
      WriteRegStr HKCU "${DESKTOP}" "SCRNSAVE.EXE" $1
    ${EndIf}
  ${EndIf}
  DeleteRegKey HKCU "${KEY}"

  ; The user's own settings and sequences, and the saver's log, only when
  ; asked.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEUSERDATA" $1
  ${IfNot} ${Errors}
    RMDir /r "$APPDATA\Tovik"
    Delete "$LOCALAPPDATA\Tovik\tovik.log"
    RMDir "$LOCALAPPDATA\Tovik"
  ${ElseIfNot} ${Silent}
  ${AndIf} ${FileExists} "$APPDATA\Tovik\*.*"
    MessageBox MB_YESNO|MB_DEFBUTTON2 "Remove your own Tovik settings and sequences in $APPDATA\Tovik too?" IDNO keep
    RMDir /r "$APPDATA\Tovik"
    Delete "$LOCALAPPDATA\Tovik\tovik.log"
    RMDir "$LOCALAPPDATA\Tovik"
    keep:
  ${EndIf}
SectionEnd
