#If VBA7 Then
Declare PtrSafe Sub Sleep Lib "kernel32" (ByVal ms As Long)
#ElseIf Win64 Then
#Else
Declare Sub Sleep Lib "kernel32" (ms As Long)
#End If
#If Not Win64 Then
Declare Function GetCursorPos Lib "user32" (p As POINTAPI) As Long
#End If
Declare Function GetMsg Lib "user32" Alias "GetMessageA" (m As MSG, ByVal h As Long, ByVal a As Long, ByVal b As Long) As Long
