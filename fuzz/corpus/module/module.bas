Attribute VB_Name = "M"
Public Declare Function _
  G Lib "k" ()
Sub X()
End Sub