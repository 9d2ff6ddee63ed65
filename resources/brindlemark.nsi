; The Windows installer of Brindlemark, made by scripts/windows.sh:
;   makensis -DPROGRAM_DIR=<folder> -DFILES=<list> -DICON=<.ico> -DOUT_FILE=<setup.exe> brindlemark.nsi
; PROGRAM_DIR holds brindlemark.exe with everything it needs; FILES is the
; include file naming each of its files and folders, so the uninstaller
; removes exactly those and nothing a user put beside them.
; A 64-bit installer for the 64-bit program: it runs where the program does,
; also on a wine without 32-bit support.
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "Brindlemark"
!define VERSION "1.0"
!define PUBLISHER "Tallowick"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; A later install into a folder the user chose goes to the same place.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin

!include "${FILES}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Brindlemark"
  ; The Start menu entry is for every user of the machine, as the program
  ; in Program Files is.
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${PROGRAM_DIR}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\brindlemark.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brindlemark.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The user's tasks and categories live under HKEY_CURRENT_USER\Software\VB
; and VBA Program Settings\Tallowick\Brindlemark and are left as they are: a
; later install finds them again.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  !insertmacro RemoveProgramFiles
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only an empty folder goes: a Splash picture or skin the user added stays.
  RMDir "$INSTDIR"
SectionEnd
