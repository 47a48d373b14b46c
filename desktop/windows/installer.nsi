; Quillhaven's Windows installer, made by scripts/windows-installer.sh:
;   makensis -DVERSION=1.0.0 -DFILES=<folder> -DICON=<quillhaven.ico> -DWELCOME=<bmp> -DOUTFILE=<setup.exe> installer.nsi
; FILES holds what scripts/windows-files.sh gathers.
;
; Who it installs for: the current user, without administrator rights, under
; %LOCALAPPDATA%\Programs\Quillhaven and HKCU; everybody (Program Files, HKLM)
; when started as administrator, unless /CurrentUser is given.
; Command line: /S silent, /CurrentUser, /AddToPath (the install folder joins
; the users' PATH; off by default), /D=<folder> (last).
; The uninstaller: /S silent (keeps the settings file), /RemoveSettings.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
; No prompt at start: an administrator who wants it for everybody starts it as administrator.
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include Sections.nsh

!define PUBLISHER "Morwenfeld"
!define PROGID "Quillhaven.mrp"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillhaven"
!define USER_ENVIRONMENT "Environment"
!define MACHINE_ENVIRONMENT "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
; The files the installer puts down, and so the only ones the uninstaller takes
; away: ACTION (a macro of one argument) for each.
!macro ForEachProgramFile ACTION
  !insertmacro ${ACTION} "quillhaven.exe"
  !insertmacro ${ACTION} "quillhaven-cli.exe"
  !insertmacro ${ACTION} "README.txt"
  !insertmacro ${ACTION} "LICENCE.txt"
!macroend
!macro PutFile NAME
  File "${FILES}\${NAME}"
!macroend
!macro RemoveFile NAME
  Delete "$INSTDIR\${NAME}"
!macroend

Name "Quillhaven ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "Quillhaven ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

Var AllUsers        ; 1: for everybody (HKLM, Program Files); 0: for the current user
Var PathWasAdded    ; 1 when an earlier install of this folder put it in PATH

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WELCOME}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WELCOME}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\quillhaven.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; English first: the pages of any system that is not Chinese.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString SectionProgram ${LANG_ENGLISH} "Quillhaven (required)"
LangString SectionProgram ${LANG_SIMPCHINESE} "Quillhaven（必需）"
LangString SectionFileType ${LANG_ENGLISH} "Open .mrp packages with Quillhaven"
LangString SectionFileType ${LANG_SIMPCHINESE} "用 Quillhaven 打开 .mrp 文件"
LangString SectionStartMenu ${LANG_ENGLISH} "Start menu entry"
LangString SectionStartMenu ${LANG_SIMPCHINESE} "“开始”菜单项"
LangString SectionPath ${LANG_ENGLISH} "Add the install folder to PATH (quillhaven-cli in a terminal)"
LangString SectionPath ${LANG_SIMPCHINESE} "把安装文件夹加入 PATH（在终端中使用 quillhaven-cli）"
LangString TypeName ${LANG_ENGLISH} "MRP package"
LangString TypeName ${LANG_SIMPCHINESE} "MRP 应用包"
LangString PathTooLong ${LANG_ENGLISH} "PATH is too long to be changed safely here; add $INSTDIR to it by hand."
LangString PathTooLong ${LANG_SIMPCHINESE} "PATH 太长，安装程序无法安全修改；请手动把 $INSTDIR 加入 PATH。"
LangString RemoveSettings ${LANG_ENGLISH} "Remove your Quillhaven settings as well?$\r$\n$\r$\n$R0$\r$\n$\r$\nYour packages are not touched either way."
LangString RemoveSettings ${LANG_SIMPCHINESE} "是否同时删除你的 Quillhaven 设置？$\r$\n$\r$\n$R0$\r$\n$\r$\n无论如何选择，你的 mrp 文件都不会被删除。"
LangString NeedAdministrator ${LANG_ENGLISH} "Quillhaven was installed for all users: only an administrator can remove it."
LangString NeedAdministrator ${LANG_SIMPCHINESE} "Quillhaven 是为所有用户安装的，只有管理员才能卸载。"

; The installer's version information: the program's, with the same publisher.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "Quillhaven"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "Quillhaven ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "MIT, 2026 Quillhaven developers"

; Chinese pages on any Chinese system (the program's own texts are Chinese), English elsewhere.
!macro ChoosePageLanguage
  System::Call 'kernel32::GetUserDefaultUILanguage() i .r0'
  IntOp $0 $0 & 0x3FF
  ${If} $0 = 0x04
    StrCpy $LANGUAGE ${LANG_SIMPCHINESE}
  ${Else}
    StrCpy $LANGUAGE ${LANG_ENGLISH}
  ${EndIf}
!macroend

; The PATH of the install's users in $R0: $R1 is "ok", "missing" (no such
; value) or "unreadable" (longer than this installer's strings, or not text),
; which is then left as it is.
!macro PathFunctions un
Function ${un}ReadPath
  StrCpy $R1 "missing"
  StrCpy $R2 0
  ${Do}
    ${If} $AllUsers = 1
      EnumRegValue $R3 HKLM "${MACHINE_ENVIRONMENT}" $R2
    ${Else}
      EnumRegValue $R3 HKCU "${USER_ENVIRONMENT}" $R2
    ${EndIf}
    ${If} $R3 == ""
      ${Break}
    ${EndIf}
    ${If} $R3 == "Path"
      StrCpy $R1 "ok"
      ${Break}
    ${EndIf}
    IntOp $R2 $R2 + 1
  ${Loop}
  StrCpy $R0 ""
  ${If} $R1 == "ok"
    ClearErrors
    ${If} $AllUsers = 1
      ReadRegStr $R0 HKLM "${MACHINE_ENVIRONMENT}" "Path"
    ${Else}
      ReadRegStr $R0 HKCU "${USER_ENVIRONMENT}" "Path"
    ${EndIf}
    ${If} ${Errors}
      StrCpy $R1 "unreadable"
    ${EndIf}
  ${EndIf}
FunctionEnd

; Writes $R0 as the PATH (removes the value when $R0 is empty) and tells running programs.
Function ${un}WritePath
  ${If} $AllUsers = 1
    ${If} $R0 == ""
      DeleteRegValue HKLM "${MACHINE_ENVIRONMENT}" "Path"
    ${Else}
      WriteRegExpandStr HKLM "${MACHINE_ENVIRONMENT}" "Path" $R0
    ${EndIf}
  ${Else}
    ${If} $R0 == ""
      DeleteRegValue HKCU "${USER_ENVIRONMENT}" "Path"
    ${Else}
      WriteRegExpandStr HKCU "${USER_ENVIRONMENT}" "Path" $R0
    ${EndIf}
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=500
FunctionEnd

; Takes every entry that names the install folder (with or without a final "\") out of PATH.
Function ${un}RemoveFromPath
  Call ${un}ReadPath
  ${If} $R1 != "ok"
    Return
  ${EndIf}
  StrCpy $R2 ""          ; the entries kept
  StrCpy $R3 $R0         ; what is left to read
  StrCpy $R6 0           ; 1 when an entry was dropped
  ${DoUntil} $R3 == ""
    ; $R4: the next entry, up to the next ";".
    StrCpy $R5 0
    ${Do}
      StrCpy $R7 $R3 1 $R5
      ${If} $R7 == ";"
      ${OrIf} $R7 == ""
        ${Break}
      ${EndIf}
      IntOp $R5 $R5 + 1
    ${Loop}
    StrCpy $R4 $R3 $R5
    IntOp $R5 $R5 + 1
    StrCpy $R3 $R3 "" $R5
    ${If} $R4 == $INSTDIR
    ${OrIf} $R4 == "$INSTDIR\"
      StrCpy $R6 1
    ${ElseIf} $R2 == ""
      StrCpy $R2 $R4
    ${Else}
      StrCpy $R2 "$R2;$R4"
    ${EndIf}
  ${Loop}
  ${If} $R6 = 1
    StrCpy $R0 $R2
    Call ${un}WritePath
  ${EndIf}
FunctionEnd
!macroend
!insertmacro PathFunctions ""
!insertmacro PathFunctions "un."

Function AddToPath
  Call RemoveFromPath    ; one entry, last, however often it is installed
  Call ReadPath
  ${If} $R1 == "unreadable"
    DetailPrint "$(PathTooLong)"
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathTooLong)" /SD IDOK
    Return
  ${EndIf}
  ${If} $R0 == ""
    StrCpy $R0 $INSTDIR
  ${Else}
    StrCpy $R7 $R0 1 -1
    ${If} $R7 == ";"
      StrCpy $R0 "$R0$INSTDIR"
    ${Else}
      StrCpy $R0 "$R0;$INSTDIR"
    ${EndIf}
  ${EndIf}
  ; A string this long may have been cut short: leave PATH as it was.
  StrLen $R7 $R0
  ${If} $R7 >= ${NSIS_MAX_STRLEN}
    DetailPrint "$(PathTooLong)"
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathTooLong)" /SD IDOK
    Return
  ${EndIf}
  Call WritePath
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "AddedToPath" 1
FunctionEnd

; Everybody's when the token is an administrator's (on Windows: started as
; administrator), the current user's otherwise or with /CurrentUser.
!macro ChooseInstallMode
  StrCpy $AllUsers 0
  UserInfo::GetAccountType
  Pop $0
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/CurrentUser" $2
  ${If} ${Errors}
  ${AndIf} $0 == "Admin"
    StrCpy $AllUsers 1
  ${EndIf}
  ${If} $AllUsers = 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
!macroend


Section "$(SectionProgram)" SectionProgram
  SectionIn RO
  SetOutPath $INSTDIR
  !insertmacro ForEachProgramFile PutFile
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Windows' Apps list.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Quillhaven"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quillhaven.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "AddedToPath" 0
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "$(SectionFileType)" SectionFileType
  ; Registry keys are named without regard to case, so this covers ".MRP" and every other spelling.
  ReadRegStr $0 SHCTX "Software\Classes\.mrp" ""
  ${If} $0 != ""
  ${AndIf} $0 != "${PROGID}"
    ; Given back at uninstall.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "EarlierMrpType" $0
  ${EndIf}
  WriteRegStr SHCTX "Software\Classes\.mrp" "" "${PROGID}"
  WriteRegStr SHCTX "Software\Classes\.mrp\OpenWithProgids" "${PROGID}" ""
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "$(TypeName)"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\quillhaven.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell" "" "open"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\quillhaven.exe" "%1"'
  ; Quillhaven in a package's 打开方式 (Open with) list.
  WriteRegStr SHCTX "Software\Classes\Applications\quillhaven.exe" "FriendlyAppName" "Quillhaven"
  WriteRegStr SHCTX "Software\Classes\Applications\quillhaven.exe\SupportedTypes" ".mrp" ""
  WriteRegStr SHCTX "Software\Classes\Applications\quillhaven.exe\DefaultIcon" "" "$INSTDIR\quillhaven.exe,0"
  WriteRegStr SHCTX "Software\Classes\Applications\quillhaven.exe\shell\open\command" "" '"$INSTDIR\quillhaven.exe" "%1"'
  ; Explorer shows the new icons at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "$(SectionStartMenu)" SectionStartMenu
  CreateShortCut "$SMPROGRAMS\Quillhaven.lnk" "$INSTDIR\quillhaven.exe" "" "$INSTDIR\quillhaven.exe" 0
SectionEnd

Section /o "$(SectionPath)" SectionPath
  Call AddToPath
SectionEnd

; Choices an upgrade takes back: the PATH entry and the Start menu link when
; they were not chosen this time. (A file type left unticked stays as an
; earlier install registered it; the uninstall removes it.)
Section "-Withdrawn choices"
  ${IfNot} ${SectionIsSelected} ${SectionPath}
    Call RemoveFromPath
  ${EndIf}
  ${IfNot} ${SectionIsSelected} ${SectionStartMenu}
    Delete "$SMPROGRAMS\Quillhaven.lnk"
  ${EndIf}
SectionEnd

; After the sections, whose numbers it needs.
Function .onInit
  !insertmacro ChoosePageLanguage
  !insertmacro ChooseInstallMode
  ; An upgrade goes where the earlier version is and keeps its PATH choice.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegDWORD $PathWasAdded SHCTX "${UNINSTALL_KEY}" "AddedToPath"
  ${If} $INSTDIR == ""   ; not given with /D=
    ${If} $0 != ""
      StrCpy $INSTDIR $0
    ${ElseIf} $AllUsers = 1
      StrCpy $INSTDIR "$PROGRAMFILES64\Quillhaven"
    ${Else}
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Quillhaven"
    ${EndIf}
  ${EndIf}
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/AddToPath" $2
  ${IfNot} ${Errors}
    StrCpy $PathWasAdded 1
  ${EndIf}
  ${If} $PathWasAdded = 1
    !insertmacro SelectSection ${SectionPath}
  ${EndIf}
FunctionEnd

; ---- Uninstaller ----

; The settings file as the program finds it: %APPDATA% when it is an absolute
; path, else the user's roaming application data folder. In $R0.
Function un.SettingsFile
  ReadEnvStr $R0 APPDATA
  StrCpy $R1 $R0 2 1
  StrCpy $R2 $R0 2
  ${If} $R1 == ":\"
  ${OrIf} $R1 == ":/"
  ${OrIf} $R2 == "\\"
  ${OrIf} $R2 == "//"
    StrCpy $R0 "$R0\Morwenfeld\Quillhaven.ini"
  ${Else}
    SetShellVarContext current
    StrCpy $R0 "$APPDATA\Morwenfeld\Quillhaven.ini"
    ${If} $AllUsers = 1
      SetShellVarContext all
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro ChoosePageLanguage
  ; Whoever the install was for: everybody when the machine's entry names this folder.
  StrCpy $AllUsers 0
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $AllUsers 1
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
      ${GetParameters} $2
      ClearErrors
      ${GetOptions} $2 "/Elevated" $3
      ${If} ${Errors}
        ; Once more as administrator (Windows asks); this run ends here.
        ${If} ${Silent}
          ExecShell "runas" "$EXEPATH" "/S /Elevated $2 _?=$INSTDIR"
        ${Else}
          ExecShell "runas" "$EXEPATH" "/Elevated $2 _?=$INSTDIR"
        ${EndIf}
        Quit
      ${EndIf}
      MessageBox MB_OK|MB_ICONSTOP "$(NeedAdministrator)" /SD IDOK
      Abort
    ${EndIf}
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" "AddedToPath"
  ${If} $0 = 1
    Call un.RemoveFromPath
  ${EndIf}

  ; The file type: the type's own keys, and .mrp given back to what it named before.
  ReadRegStr $0 SHCTX "Software\Classes\.mrp" ""
  ${If} $0 == "${PROGID}"
    ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "EarlierMrpType"
    ${If} $1 == ""
      DeleteRegValue SHCTX "Software\Classes\.mrp" ""
    ${Else}
      WriteRegStr SHCTX "Software\Classes\.mrp" "" $1
    ${EndIf}
  ${EndIf}
  DeleteRegValue SHCTX "Software\Classes\.mrp\OpenWithProgids" "${PROGID}"
  DeleteRegKey /IfNoSubkeys /IfNoValues SHCTX "Software\Classes\.mrp\OpenWithProgids"
  DeleteRegKey /IfNoSubkeys /IfNoValues SHCTX "Software\Classes\.mrp"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  DeleteRegKey SHCTX "Software\Classes\Applications\quillhaven.exe"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  Delete "$SMPROGRAMS\Quillhaven.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"

  ; Our files only: packages or anything else the user keeps in the folder stay, and so does the folder then.
  !insertmacro ForEachProgramFile RemoveFile
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  ; The user's settings, only when asked for (a silent uninstall keeps them).
  Call un.SettingsFile
  ${If} ${FileExists} $R0
    ${GetParameters} $1
    ClearErrors
    ${GetOptions} $1 "/RemoveSettings" $2
    ${If} ${Errors}
      MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(RemoveSettings)" /SD IDNO IDNO keepSettings
    ${EndIf}
    Delete $R0
    ${GetParent} $R0 $R1
    RMDir $R1
  keepSettings:
  ${EndIf}
SectionEnd
