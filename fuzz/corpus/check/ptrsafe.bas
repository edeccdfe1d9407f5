Declare Function FindWindow Lib "user32" Alias "FindWindowA" (ByVal a As String, ByVal b As String) As Long
Declare PtrSafe Sub CopyMemory Lib "kernel32" Alias "RtlMoveMemory" (ByVal d As Long, s As Any, ByVal n As LongPtr)
Declare Function GetWindowTextW Lib "user32" (ByVal hWnd As Long, ByVal s As String, ByVal n As Long) As Long
Sub Main()
    Dim h As Long
    h = FindWindow(vbNullString, "x"): GetWindowTextW h, "", 0
End Sub
