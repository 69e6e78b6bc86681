; The Windows installer: both screen savers into Windows' system folders,
; where the Screen Saver Settings list them, Morvane chosen as the user's
; screen saver if wanted, and an uninstaller listed in Add/Remove Programs.
; `/S` installs and uninstalls silently, with every component on.
;
; scripts/installer.sh builds it from the win64 and win32 builds:
;   makensis -DSCR64=<64-bit morvane.scr> -DSCR32=<32-bit morvane.scr>
;            -DVERSION=<x.y> -DOUTFILE=<morvane-setup.exe> morvane.nsi
;
; The installer itself is a 32-bit program, so that one file runs on 32-bit
; and 64-bit Windows alike. On 64-bit Windows it turns the file system
; redirection off to reach the 64-bit System32 (a 32-bit program's System32
; is SysWOW64), and writes its Uninstall key in the 64-bit registry view,
; where Add/Remove Programs lists 64-bit software.

!ifndef SCR64 | SCR32 | VERSION | OUTFILE
  !error "define SCR64, SCR32, VERSION and OUTFILE (scripts/installer.sh does)"
!endif

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include LogicLib.nsh
!include x64.nsh
!include MUI2.nsh

!define NAME "Morvane Screen Saver"
; As the programs' own version resources name their maker (src/saver/morvane.rc).
!define PUBLISHER "The Morvane team"
!define SCR "morvane.scr"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane"
; Where Windows keeps the user's screen saver: SCRNSAVE.EXE, the program's
; path, and ScreenSaveActive, "1" when it is on.
!define DESKTOP_KEY "Control Panel\Desktop"

Name "${NAME}"
OutFile "${OUTFILE}"
; Only the uninstaller lives here: the savers belong in the system folders.
InstallDir "$PROGRAMFILES64\${NAME}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${NAME}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${NAME} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "..\..\src\saver\morvane.ico"
!define MUI_UNICON "..\..\src\saver\morvane.ico"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The path SCRNSAVE.EXE gets. A 32-bit program's $SYSDIR is System32 on
; 64-bit Windows too (GetSystemDirectory), and Windows' 64-bit side opens
; the 64-bit saver there, its 32-bit side the 32-bit one in SysWOW64.
!define CHOSEN_PATH "$SYSDIR\${SCR}"

; Values of our Uninstall key that remember what the user had chosen before
; the installer chose Morvane: PreviousChoice is set when it did, and the
; two others hold SCRNSAVE.EXE and ScreenSaveActive as they were (absent
; where they were absent).
!define PREVIOUS_CHOICE "PreviousChoice"
!define PREVIOUS_SAVER "PreviousScreenSaver"
!define PREVIOUS_ACTIVE "PreviousScreenSaveActive"

; Leaves $0 "1" when the user's SCRNSAVE.EXE names one of our savers (in any
; case, long or short), "0" otherwise; $1 is the value read. Called with the
; file system redirection off on 64-bit Windows, while the files are there
; (a short path is only known for a file that exists).
!macro POINTS_AT_US un
  Function ${un}PointsAtUs
    Push $2
    Push $3
    StrCpy $0 "0"
    ReadRegStr $1 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${If} $1 != ""
      ${If} ${RunningX64}
        StrCpy $2 "$WINDIR\System32\${SCR}"
        Call ${un}SameFile
        StrCpy $2 "$WINDIR\SysWOW64\${SCR}"
        Call ${un}SameFile
      ${EndIf}
      StrCpy $2 "${CHOSEN_PATH}"
      Call ${un}SameFile
    ${EndIf}
    Pop $3
    Pop $2
  FunctionEnd

  ; Sets $0 to "1" when $1 names the file $2, in its long or short form.
  Function ${un}SameFile
    ${If} $1 == $2 ; StrCmp, which == is, ignores case
      StrCpy $0 "1"
    ${Else}
      GetFullPathName /SHORT $3 $2
      ${If} $3 != ""
      ${AndIf} $1 == $3
        StrCpy $0 "1"
      ${EndIf}
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro POINTS_AT_US ""
!insertmacro POINTS_AT_US "un."

; Only an administrator can write the system folders and HKLM. Without
; elevation (an account that is not one, or UAC turned off) the installer
; stops at once with a clear message, instead of failing file by file.
!macro REQUIRE_ADMIN
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_ICONSTOP "${NAME} is installed and removed by an administrator." /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
!macroend

Function .onInit
  !insertmacro REQUIRE_ADMIN
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro REQUIRE_ADMIN
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

; Adds the size in bytes of the file named on the stack to $0.
Function AddFileSize
  Exch $1
  Push $2
  Push $3
  StrCpy $3 0
  FileOpen $2 $1 r
  FileSeek $2 0 END $3
  FileClose $2
  IntOp $0 $0 + $3
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

Section "${NAME}" SecSaver
  SectionIn RO
  ; On 64-bit Windows both widths, so that the 64-bit and the 32-bit Screen
  ; Saver Settings each find the saver in the system folder they look in.
  ; EstimatedSize ($0, in bytes until the end) is what lands on the disk.
  StrCpy $0 0
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    SetOutPath "$WINDIR\System32"
    File "/oname=${SCR}" "${SCR64}"
    Push "$WINDIR\System32\${SCR}"
    Call AddFileSize
    SetOutPath "$WINDIR\SysWOW64"
  ${Else}
    SetOutPath "$SYSDIR"
  ${EndIf}
  File "/oname=${SCR}" "${SCR32}"
  Push "$OUTDIR\${SCR}"
  Call AddFileSize
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  Push "$INSTDIR\${UNINSTALLER}"
  Call AddFileSize
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Make it my screen saver" SecChoose
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
  Call PointsAtUs
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}
  ; What the user had, to be put back by the uninstaller; kept from an
  ; earlier install when Morvane is already the one chosen.
  ${If} $0 != "1"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "${PREVIOUS_CHOICE}" 1
    ClearErrors
    ReadRegStr $1 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${If} ${Errors}
      DeleteRegValue HKLM "${UNINSTALL_KEY}" "${PREVIOUS_SAVER}"
    ${Else}
      WriteRegStr HKLM "${UNINSTALL_KEY}" "${PREVIOUS_SAVER}" $1
    ${EndIf}
    ClearErrors
    ReadRegStr $1 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${If} ${Errors}
      DeleteRegValue HKLM "${UNINSTALL_KEY}" "${PREVIOUS_ACTIVE}"
    ${Else}
      WriteRegStr HKLM "${UNINSTALL_KEY}" "${PREVIOUS_ACTIVE}" $1
    ${EndIf}
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "${CHOSEN_PATH}"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
SectionEnd

; Puts back what the user had before the installer chose Morvane, but only
; while Morvane is still the one chosen: a saver chosen since is left alone.
; Without a record (the user chose Morvane in Windows' settings) the choice
; is cleared and ScreenSaveActive left as it is.
Function un.RestoreChoice
  Call un.PointsAtUs
  ${If} $0 != "1"
    Return
  ${EndIf}
  ReadRegDWORD $2 HKLM "${UNINSTALL_KEY}" "${PREVIOUS_CHOICE}"
  ClearErrors
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "${PREVIOUS_SAVER}"
  ${If} $2 != 1
  ${OrIf} ${Errors}
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${Else}
    WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $1
  ${EndIf}
  ${If} $2 == 1
    ClearErrors
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "${PREVIOUS_ACTIVE}"
    ${If} ${Errors}
      DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${Else}
      WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" $1
    ${EndIf}
  ${EndIf}
FunctionEnd

; The user's own settings (HKCU\Software\Quorvex\Screen Saver) stay: they
; are the user's, and a later install finds them again.
Section "Uninstall"
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
  ; Compared with the files while they are still there.
  Call un.RestoreChoice
  ; A saver that is running (or shown in the settings' preview) goes at the
  ; next restart.
  ${If} ${RunningX64}
    Delete /REBOOTOK "$WINDIR\System32\${SCR}"
    Delete /REBOOTOK "$WINDIR\SysWOW64\${SCR}"
    ${EnableX64FSRedirection}
  ${Else}
    Delete /REBOOTOK "$SYSDIR\${SCR}"
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Last, so that its folder gone means the uninstaller is done. Only an
  ; empty folder is removed: nothing the user put there is deleted.
  RMDir "$INSTDIR"
SectionEnd
